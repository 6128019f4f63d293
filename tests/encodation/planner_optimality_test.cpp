// The planner's choice of encodation schemes against an exhaustive search of
// the codeword streams ISO/IEC 16022 (5.2) allows, for every short string
// over small alphabets at the borders of the schemes.
//
// The search walks the encoder's states (input position, scheme, values not
// yet packed, codewords written) and takes every legal step from each: ASCII
// bytes, digit pairs and upper shifts, the latches, Base256 fields of every
// length, C40, Text and X12 values packed three to a pair, EDIFACT values four
// to a group, and every way out of a scheme (the unlatch, the return to ASCII
// with one codeword left after a pair or two left at an EDIFACT group, the
// Shift 1 that fills the last pair). The best stream it finds for a size is
// read back by the codeword decoder of the tests, so a step the standard does
// not allow shows up as a stream that does not decode.
//
// Auto: the symbol must be the smallest the search finds a stream for, and
// no stream in that symbol may have fewer data codewords. A forced scheme
// mixes with ASCII only: first the fewest bytes in ASCII that the scheme
// could hold, then the smallest symbol with that many, then the fewest
// codewords.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CodewordDecoder.h"
#include "Encode.h"

namespace ecc200 {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kPad = 129;

// The schemes of the search, as bits of the mask of schemes it may use.
enum Mode : int { kAscii, kC40, kText, kX12, kEdifact, kBase256 };
constexpr unsigned Bit(Mode m) { return 1u << m; }
constexpr unsigned kAllModes = 0x3F;

bool IsDigit(std::uint8_t b) { return b >= '0' && b <= '9'; }

// The values of one byte in C40 or Text (5.2.5, 5.2.6): the basic set, a
// shift and its value, and before them Shift 2 + 30 (the upper shift) for a
// byte above 127, which is then written as the byte less 128.
int C40Values(std::uint8_t b, bool text, int* out) {
  int n = 0;
  if (b >= 128) {
    out[n++] = 1;
    out[n++] = 30;
    b = static_cast<std::uint8_t>(b - 128);
  }
  const bool basicLetter = text ? (b >= 'a' && b <= 'z') : (b >= 'A' && b <= 'Z');
  if (b == ' ') {
    out[n++] = 3;
  } else if (IsDigit(b)) {
    out[n++] = 4 + b - '0';
  } else if (basicLetter) {
    out[n++] = 14 + b - (text ? 'a' : 'A');
  } else if (b < 32) {
    out[n++] = 0;
    out[n++] = b;
  } else if (b <= 47) {
    out[n++] = 1;
    out[n++] = b - 33;
  } else if (b >= 58 && b <= 64) {
    out[n++] = 1;
    out[n++] = b - 58 + 15;
  } else if (b >= 91 && b <= 95) {
    out[n++] = 1;
    out[n++] = b - 91 + 22;
  } else if (text && b >= 'A' && b <= 'Z') {
    out[n++] = 2;
    out[n++] = b - 'A' + 1;
  } else {  // 96-127 outside the basic set
    out[n++] = 2;
    out[n++] = b - 96;
  }
  return n;
}

int X12Value(std::uint8_t b) {
  switch (b) {
    case '\r': return 0;
    case '*': return 1;
    case '>': return 2;
    case ' ': return 3;
    default: break;
  }
  if (IsDigit(b)) return 4 + b - '0';
  if (b >= 'A' && b <= 'Z') return 14 + b - 'A';
  return -1;
}

int EdifactValue(std::uint8_t b) { return b >= 32 && b <= 94 ? b & 63 : -1; }

// Whether a forced scheme could hold the byte: writing it in ASCII then
// counts against the plan.
bool Holds(Scheme scheme, std::uint8_t b) {
  switch (scheme) {
    case Scheme::C40:
    case Scheme::Text:
    case Scheme::Base256: return true;
    case Scheme::X12: return X12Value(b) >= 0;
    case Scheme::Edifact: return EdifactValue(b) >= 0;
    default: return false;
  }
}

// The 255-state randomising of Base256 at the 1-based position p.
std::uint8_t Randomise255(int value, int position) {
  return static_cast<std::uint8_t>((value + (149 * position) % 255 + 1) % 256);
}

// The best stream for one symbol capacity: fewest bytes in ASCII that
// `penalised` could hold, then fewest data codewords before the pads.
struct Found {
  bool ok = false;
  int penalty = 0;
  int used = 0;
  Bytes codewords;  // the data codewords before the pads
};

class StreamSearch {
 public:
  StreamSearch(std::span<const std::uint8_t> data, int capacity, unsigned modes,
               Scheme penalised = Scheme::Auto)
      : data_(data),
        n_(static_cast<int>(data.size())),
        capacity_(capacity),
        modes_(modes),
        penalised_(penalised) {}

  Found Best() { return Solve(0, kAscii, {}, 0); }

 private:
  // Values written in C40, Text, X12 or EDIFACT that wait for the rest of
  // their pair or group: at most 2 and 3.
  struct Pending {
    int count = 0;
    int v[6] = {};
  };

  static std::uint64_t Key(int i, Mode mode, const Pending& p, int k) {
    std::uint64_t key = static_cast<std::uint64_t>(i);
    key = (key << 3) | static_cast<std::uint64_t>(mode);
    key = (key << 2) | static_cast<std::uint64_t>(p.count);
    for (int j = 0; j < 3; ++j) key = (key << 6) | static_cast<std::uint64_t>(j < p.count ? p.v[j] : 0);
    return (key << 16) | static_cast<std::uint64_t>(k);
  }

  // Keeps `cand` in `best` when it wins, with `prefix` before its codewords.
  static void Consider(Found& best, int penalty, const Bytes& prefix, const Found& rest) {
    if (!rest.ok) return;
    const int p = penalty + rest.penalty;
    if (best.ok && std::pair(best.penalty, best.used) <= std::pair(p, rest.used)) return;
    best.ok = true;
    best.penalty = p;
    best.used = rest.used;
    best.codewords = prefix;
    best.codewords.insert(best.codewords.end(), rest.codewords.begin(), rest.codewords.end());
  }

  int Charge(std::uint8_t b) const { return Holds(penalised_, b) ? 1 : 0; }

  const Found& Solve(int i, Mode mode, const Pending& p, int k) {
    const std::uint64_t key = Key(i, mode, p, k);
    if (auto it = memo_.find(key); it != memo_.end()) return it->second;
    Found best;
    switch (mode) {
      case kAscii: SolveAscii(best, i, k); break;
      case kC40:
      case kText:
      case kX12: SolveTriplets(best, i, mode, p, k); break;
      case kEdifact: SolveEdifact(best, i, p, k); break;
      case kBase256: break;
    }
    return memo_.emplace(key, std::move(best)).first->second;
  }

  bool Fits(int k) const { return k <= capacity_; }

  void SolveAscii(Found& best, int i, int k) {
    if (i == n_) {
      Consider(best, 0, {}, Found{true, 0, k, {}});
      return;
    }
    const std::uint8_t b = data_[i];
    if (i + 1 < n_ && IsDigit(b) && IsDigit(data_[i + 1]) && Fits(k + 1)) {
      const int pair = 10 * (b - '0') + (data_[i + 1] - '0');
      Consider(best, Charge(b) + Charge(data_[i + 1]), {static_cast<std::uint8_t>(130 + pair)},
               Solve(i + 2, kAscii, {}, k + 1));
    }
    if (b < 128 && Fits(k + 1)) {
      Consider(best, Charge(b), {static_cast<std::uint8_t>(b + 1)}, Solve(i + 1, kAscii, {}, k + 1));
    }
    if (b >= 128 && Fits(k + 2)) {
      Consider(best, Charge(b), {235, static_cast<std::uint8_t>(b - 127)},
               Solve(i + 1, kAscii, {}, k + 2));
    }
    const std::pair<Mode, std::uint8_t> latches[] = {
        {kC40, 230}, {kText, 239}, {kX12, 238}, {kEdifact, 240}};
    for (const auto& [to, latch] : latches) {
      if ((modes_ & Bit(to)) && Fits(k + 1)) Consider(best, 0, {latch}, Solve(i, to, {}, k + 1));
    }
    if (modes_ & Bit(kBase256)) SolveBase256(best, i, k);
  }

  // 231, the length field, then bytes i to j - 1; every codeword after the
  // latch randomised by its position. A field of the single length 0 runs
  // to the end of the symbol.
  void SolveBase256(Found& best, int i, int k) {
    for (int j = i + 1; j <= n_; ++j) {
      const int count = j - i;
      std::vector<std::vector<int>> fields;
      if (count <= 249) {
        fields.push_back({count});
      } else {
        fields.push_back({249 + count / 250, count % 250});
      }
      if (j == n_ && k + 2 + count == capacity_) fields.push_back({0});
      for (const auto& field : fields) {
        const int end = k + 1 + static_cast<int>(field.size()) + count;
        if (!Fits(end)) continue;
        Bytes cw = {231};
        for (int v : field) cw.push_back(Randomise255(v, k + 1 + static_cast<int>(cw.size())));
        for (int m = i; m < j; ++m) cw.push_back(Randomise255(data_[m], k + 1 + static_cast<int>(cw.size())));
        Consider(best, 0, cw, Solve(j, kAscii, {}, end));
      }
    }
  }

  static void PutPair(Bytes& cw, int a, int b, int c) {
    const int v = 1600 * a + 40 * b + c + 1;
    cw.push_back(static_cast<std::uint8_t>(v / 256));
    cw.push_back(static_cast<std::uint8_t>(v % 256));
  }

  void SolveTriplets(Found& best, int i, Mode mode, const Pending& p, int k) {
    if (p.count == 0) {
      // Out at a pair boundary: the unlatch, or nothing with one codeword
      // (read as ASCII) or none left.
      if (Fits(k + 1)) Consider(best, 0, {254}, Solve(i, kAscii, {}, k + 1));
      if (capacity_ - k <= 1) Consider(best, 0, {}, Solve(i, kAscii, {}, k));
    }
    if (i < n_) {
      Pending next = p;
      if (mode == kX12) {
        const int v = X12Value(data_[i]);
        if (v < 0) return;
        next.v[next.count++] = v;
      } else {
        next.count += C40Values(data_[i], mode == kText, next.v + next.count);
      }
      Bytes cw;
      int pairs = 0;
      while (next.count - 3 * pairs >= 3) {
        PutPair(cw, next.v[3 * pairs], next.v[3 * pairs + 1], next.v[3 * pairs + 2]);
        ++pairs;
      }
      if (!Fits(k + 2 * pairs)) return;
      Pending rest;
      for (int j = 3 * pairs; j < next.count; ++j) rest.v[rest.count++] = next.v[j];
      Consider(best, 0, cw, Solve(i + 1, mode, rest, k + 2 * pairs));
    } else if (mode != kX12 && p.count == 2 && Fits(k + 2)) {
      // Two values at the end of the data: Shift 1 completes the pair.
      Bytes cw;
      PutPair(cw, p.v[0], p.v[1], 0);
      Consider(best, 0, cw, Solve(i, mode, {}, k + 2));
    }
  }

  // The values and the unlatch 31, six bits each, zero bits to the end of the
  // last codeword.
  static Bytes PackEdifact(const Pending& p, bool unlatch) {
    std::uint32_t bits = 0;
    int nbits = 0;
    Bytes cw;
    auto put = [&](int v) {
      bits = (bits << 6) | static_cast<std::uint32_t>(v);
      nbits += 6;
      while (nbits >= 8) {
        cw.push_back(static_cast<std::uint8_t>(bits >> (nbits - 8)));
        nbits -= 8;
        bits &= (1u << nbits) - 1;
      }
    };
    for (int j = 0; j < p.count; ++j) put(p.v[j]);
    if (unlatch) put(31);
    if (nbits > 0) cw.push_back(static_cast<std::uint8_t>(bits << (8 - nbits)));
    return cw;
  }

  void SolveEdifact(Found& best, int i, const Pending& p, int k) {
    if (p.count == 0 && capacity_ - k <= 2) {
      // Two codewords or fewer at the start of a group are ASCII.
      Consider(best, 0, {}, Solve(i, kAscii, {}, k));
      return;
    }
    const Bytes out = PackEdifact(p, true);
    if (Fits(k + static_cast<int>(out.size()))) {
      Consider(best, 0, out, Solve(i, kAscii, {}, k + static_cast<int>(out.size())));
    }
    if (i == n_) return;
    const int v = EdifactValue(data_[i]);
    if (v < 0) return;
    Pending next = p;
    next.v[next.count++] = v;
    if (next.count < 4) {
      Consider(best, 0, {}, Solve(i + 1, kEdifact, next, k));
    } else if (Fits(k + 3)) {
      Consider(best, 0, PackEdifact(next, false), Solve(i + 1, kEdifact, {}, k + 3));
    }
  }

  std::span<const std::uint8_t> data_;
  int n_;
  int capacity_;
  unsigned modes_;
  Scheme penalised_;
  std::unordered_map<std::uint64_t, Found> memo_;
};

std::string Show(std::span<const std::uint8_t> bytes) {
  std::string s = "\"";
  for (std::uint8_t b : bytes) {
    if (b >= 32 && b < 127 && b != '"' && b != '\\') {
      s += static_cast<char>(b);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", b);
      s += buf;
    }
  }
  return s + "\"";
}

std::string List(std::span<const std::uint8_t> codewords) {
  std::string s;
  for (std::uint8_t c : codewords) s += (s.empty() ? "" : " ") + std::to_string(c);
  return s;
}

// The sizes of a shape, smallest first.
std::vector<TSymbolInfo> Sizes(Shape shape) {
  std::vector<TSymbolInfo> sizes;
  for (const TSymbolInfo& s : SymbolTable) {
    if ((shape == Shape::Square) == (s.id <= kLastSquare)) sizes.push_back(s);
  }
  return sizes;
}

// The best stream of the search for capacity, checked by the decoder: it
// must read the padded stream back to data, with the pads where the search
// put them. Empty when nothing fits.
Found Search(std::span<const std::uint8_t> data, int capacity, unsigned modes,
             Scheme penalised = Scheme::Auto) {
  Found found = StreamSearch(data, capacity, modes, penalised).Best();
  if (!found.ok) return found;
  Bytes padded = found.codewords;
  padded.resize(static_cast<std::size_t>(capacity), kPad);
  const test::DecodedCodewords decoded = test::DecodeDataCodewords(padded);
  EXPECT_TRUE(decoded.ok && decoded.bytes == Bytes(data.begin(), data.end()) &&
              decoded.dataEnd == static_cast<std::size_t>(found.used))
      << "the search wrote a stream the standard does not allow for " << Show(data) << " in "
      << capacity << " codewords: " << List(padded) << " (" << decoded.error << ")";
  return found;
}

// The encoder's symbol must decode to data, with its pads where it says.
bool ReadsBack(std::span<const std::uint8_t> data, const Symbol& symbol) {
  const test::DecodedCodewords decoded = test::DecodeDataCodewords(symbol.dataCodewords());
  const bool ok = decoded.ok && decoded.bytes == Bytes(data.begin(), data.end()) &&
                  decoded.dataEnd == symbol.dataUsed();
  EXPECT_TRUE(ok) << Show(data) << " in " << symbol.rows() << " x " << symbol.cols() << ": "
                  << List(symbol.dataCodewords()) << " reads back as " << Show(decoded.bytes)
                  << " with " << decoded.dataEnd << " data codewords, not " << symbol.dataUsed()
                  << (decoded.ok ? "" : " (" + decoded.error + ")");
  return ok;
}

// Calls check on every string over alphabet of at most maxLength bytes; stops
// after a handful of failures.
template <typename Check>
void ForEachString(const std::string& alphabet, int maxLength, Check check) {
  Bytes s;
  const auto walk = [&](const auto& self) -> void {
    if (testing::Test::HasFailure() &&
        testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() >= 8) {
      return;
    }
    check(std::span<const std::uint8_t>(s));
    if (static_cast<int>(s.size()) == maxLength) return;
    for (char c : alphabet) {
      s.push_back(static_cast<std::uint8_t>(c));
      self(self);
      s.pop_back();
    }
  };
  walk(walk);
}

struct Alphabet {
  const char* name;
  std::string bytes;
  int maxLength;
};

// Each alphabet sits on the borders of some schemes: what one holds in a
// value and another in a shift, or not at all, and what pairs in ASCII.
const Alphabet kDigits{"Digits", "059", 7};
const Alphabet kCapitalsDigits{"CapitalsDigits", "AZ09", 6};
const Alphabet kLowerSpace{"LowerSpace", "az A", 6};
const Alphabet kX12Set{"X12Set", "\r*> A", 6};
const Alphabet kEdifactSet{"EdifactSet", "+:'@A", 6};
const Alphabet kPunctuation{"Punctuation", "!.~\na", 6};
const Alphabet kHighBytes{"HighBytes", "\x80\xC1\xE1\xFF" "a1", 5};
const Alphabet kMixed{"Mixed", "A1a*+\x80", 5};

struct AutoCase {
  Alphabet alphabet;
  Shape shape;
};

void PrintTo(const AutoCase& c, std::ostream* os) { *os << c.alphabet.name; }

class AutoPlan : public testing::TestWithParam<AutoCase> {};

TEST_P(AutoPlan, SmallestSymbolThenFewestCodewords) {
  const AutoCase& c = GetParam();
  const std::vector<TSymbolInfo> sizes = Sizes(c.shape);
  ForEachString(c.alphabet.bytes, c.alphabet.maxLength, [&](std::span<const std::uint8_t> data) {
    EncodeOptions options;
    options.shape = c.shape;
    const Symbol symbol = Encode(data, options);
    ReadsBack(data, symbol);
    for (const TSymbolInfo& size : sizes) {
      const Found best = Search(data, size.dataCW, kAllModes);
      if (size.id == symbol.info().id) {
        ASSERT_TRUE(best.ok) << Show(data) << ": no stream fits " << size.rows << " x " << size.cols
                             << ", where the encoder wrote " << List(symbol.dataCodewords());
        EXPECT_EQ(symbol.dataUsed(), static_cast<std::size_t>(best.used))
            << Show(data) << " in " << size.rows << " x " << size.cols << ": encoder "
            << List(symbol.dataCodewords()) << ", search " << List(best.codewords);
        return;
      }
      EXPECT_FALSE(best.ok) << Show(data) << " fits " << size.rows << " x " << size.cols << " as "
                            << List(best.codewords) << " but the encoder chose "
                            << symbol.rows() << " x " << symbol.cols() << ": "
                            << List(symbol.dataCodewords());
    }
  });
}

INSTANTIATE_TEST_SUITE_P(
    Squares, AutoPlan,
    testing::Values(AutoCase{kDigits, Shape::Square}, AutoCase{kCapitalsDigits, Shape::Square},
                    AutoCase{kLowerSpace, Shape::Square}, AutoCase{kX12Set, Shape::Square},
                    AutoCase{kEdifactSet, Shape::Square}, AutoCase{kPunctuation, Shape::Square},
                    AutoCase{kHighBytes, Shape::Square}, AutoCase{kMixed, Shape::Square}),
    [](const auto& info) { return std::string(info.param.alphabet.name); });

INSTANTIATE_TEST_SUITE_P(
    Rectangles, AutoPlan,
    testing::Values(AutoCase{{"CapitalsDigits", "AZ09", 5}, Shape::Rectangle},
                    AutoCase{{"X12Set", "\r*> A", 5}, Shape::Rectangle},
                    AutoCase{{"EdifactSet", "+:'@A", 5}, Shape::Rectangle},
                    AutoCase{{"HighBytes", "\x80\xC1\xE1\xFF" "a1", 4}, Shape::Rectangle}),
    [](const auto& info) { return std::string(info.param.alphabet.name); });

// The penalty of the encoder's plan: bytes of its ASCII segments that scheme
// could hold. Each ASCII segment's codewords must read alone as its bytes,
// and the segments must cover the input and the data codewords in order.
int PlanPenalty(std::span<const std::uint8_t> data, const Symbol& symbol, Scheme scheme) {
  int penalty = 0;
  std::size_t byte = 0;
  std::size_t codeword = 0;
  for (const Segment& g : symbol.plan()) {
    EXPECT_TRUE(g.scheme == scheme || g.scheme == Scheme::Ascii)
        << Show(data) << ": a " << SchemeName(g.scheme) << " segment";
    EXPECT_EQ(g.begin, byte) << Show(data);
    EXPECT_EQ(g.firstCodeword, codeword) << Show(data);
    byte = g.end;
    codeword = g.endCodeword;
    if (g.scheme != Scheme::Ascii) continue;
    const auto bytes = data.subspan(g.begin, g.end - g.begin);
    const auto cws = symbol.dataCodewords().subspan(g.firstCodeword, g.endCodeword - g.firstCodeword);
    const test::DecodedCodewords alone = test::DecodeDataCodewords(cws);
    EXPECT_TRUE(alone.ok && alone.bytes == Bytes(bytes.begin(), bytes.end()) &&
                alone.dataEnd == cws.size())
        << Show(data) << ": ASCII segment " << List(cws) << " is not " << Show(bytes);
    for (std::uint8_t b : bytes) penalty += Holds(scheme, b) ? 1 : 0;
  }
  EXPECT_EQ(byte, data.size()) << Show(data);
  EXPECT_EQ(codeword, symbol.dataUsed()) << Show(data);
  return penalty;
}

Mode ModeOf(Scheme scheme) {
  switch (scheme) {
    case Scheme::C40: return kC40;
    case Scheme::Text: return kText;
    case Scheme::X12: return kX12;
    case Scheme::Edifact: return kEdifact;
    case Scheme::Base256: return kBase256;
    default: return kAscii;
  }
}

using ForcedCase = std::tuple<Scheme, Alphabet>;

class ForcedPlan : public testing::TestWithParam<ForcedCase> {};

TEST_P(ForcedPlan, FewestAsciiBytesThenSmallestSymbolThenFewestCodewords) {
  const auto& [scheme, alphabet] = GetParam();
  const unsigned modes = Bit(kAscii) | Bit(ModeOf(scheme));
  const std::vector<TSymbolInfo> sizes = Sizes(Shape::Square);
  ForEachString(alphabet.bytes, alphabet.maxLength, [&](std::span<const std::uint8_t> data) {
    // The best plan of each size; the fewest ASCII bytes over all sizes, and
    // the smallest size with that many.
    std::vector<Found> best;
    const Found* chosen = nullptr;
    const TSymbolInfo* chosenSize = nullptr;
    best.reserve(sizes.size());
    for (const TSymbolInfo& size : sizes) {
      best.push_back(Search(data, size.dataCW, modes, scheme));
      const Found& f = best.back();
      if (f.ok && (chosen == nullptr || f.penalty < chosen->penalty)) {
        chosen = &f;
        chosenSize = &size;
      }
      if (chosen != nullptr && chosen->penalty == 0) break;
    }
    ASSERT_NE(chosen, nullptr) << Show(data);

    EncodeOptions options;
    options.scheme = scheme;
    const Symbol symbol = Encode(data, options);
    if (!ReadsBack(data, symbol)) return;
    const int penalty = PlanPenalty(data, symbol, scheme);
    EXPECT_EQ(penalty, chosen->penalty)
        << Show(data) << ": encoder " << symbol.rows() << " x " << symbol.cols() << " "
        << List(symbol.dataCodewords()) << "; search " << chosenSize->rows << " x "
        << chosenSize->cols << " " << List(chosen->codewords);
    EXPECT_EQ(symbol.info().id, chosenSize->id)
        << Show(data) << ": encoder " << symbol.rows() << " x " << symbol.cols() << " "
        << List(symbol.dataCodewords()) << "; search " << chosenSize->rows << " x "
        << chosenSize->cols << " " << List(chosen->codewords);
    if (symbol.info().id == chosenSize->id) {
      EXPECT_EQ(symbol.dataUsed(), static_cast<std::size_t>(chosen->used))
          << Show(data) << " in " << symbol.rows() << " x " << symbol.cols() << ": encoder "
          << List(symbol.dataCodewords()) << "; search " << List(chosen->codewords);
    }
  });
}

std::string ForcedName(const testing::TestParamInfo<ForcedCase>& info) {
  return std::string(SchemeName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
}

// Shorter strings than for Auto: each is searched in every size up to the
// first that takes it without ASCII bytes the scheme could hold.
const Alphabet kForcedCapitals{"CapitalsDigits", "AZ09", 5};
const Alphabet kForcedLower{"LowerSpace", "az A", 5};
const Alphabet kForcedPunctuation{"Punctuation", "!~\na1", 5};
const Alphabet kForcedHigh{"HighBytes", "\x80\xE1" "aA", 5};
const Alphabet kForcedX12{"X12Set", "\r*> Aa", 5};
const Alphabet kForcedEdifact{"EdifactSet", "+:@Aa\x80", 5};

INSTANTIATE_TEST_SUITE_P(C40Text, ForcedPlan,
                         testing::Combine(testing::Values(Scheme::C40, Scheme::Text),
                                          testing::Values(kForcedCapitals, kForcedLower,
                                                          kForcedPunctuation, kForcedHigh)),
                         ForcedName);
INSTANTIATE_TEST_SUITE_P(X12, ForcedPlan,
                         testing::Combine(testing::Values(Scheme::X12),
                                          testing::Values(kForcedX12, kForcedCapitals)),
                         ForcedName);
INSTANTIATE_TEST_SUITE_P(Edifact, ForcedPlan,
                         testing::Combine(testing::Values(Scheme::Edifact),
                                          testing::Values(kForcedEdifact, kForcedCapitals)),
                         ForcedName);
INSTANTIATE_TEST_SUITE_P(Base256, ForcedPlan,
                         testing::Combine(testing::Values(Scheme::Base256),
                                          testing::Values(kForcedHigh, kForcedCapitals)),
                         ForcedName);

}  // namespace
}  // namespace ecc200
