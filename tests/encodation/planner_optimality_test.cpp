// SPDX-License-Identifier: Apache-2.0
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
// An ECI between segments is a token of the data that only ASCII writes
// (241 and its number); the search may cross it in no other scheme.
//
// Auto: the symbol must be the smallest the search finds a stream for, and
// no stream in that symbol may have fewer data codewords. A forced scheme
// mixes with ASCII only: first the fewest bytes in ASCII that the scheme
// could hold, then the smallest symbol with that many, then the fewest
// codewords.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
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
    case '\r':
      return 0;
    case '*':
      return 1;
    case '>':
      return 2;
    case ' ':
      return 3;
    default:
      break;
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
    case Scheme::Base256:
      return true;
    case Scheme::X12:
      return X12Value(b) >= 0;
    case Scheme::Edifact:
      return EdifactValue(b) >= 0;
    default:
      return false;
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

// A depth-first search with memory over the states of an encoder: byte i
// next, the scheme, how many values wait for the rest of their pair or
// group (they are the last values of the bytes before i), the codewords
// written, and whether the scheme was latched with nothing written yet.
// Every legal step from a state is tried; the best way on from each state
// is kept with its first step, and the stream is read off from the start.
class StreamSearch {
 public:
  // eciAt: the positions in data that are ECI tokens (their byte is not
  // data), each written as ECI `eci`.
  StreamSearch(std::span<const std::uint8_t> data, int capacity, unsigned modes,
               Scheme penalised = Scheme::Auto, std::vector<bool> eciAt = {}, int eci = 0)
      : data_(data),
        n_(static_cast<int>(data.size())),
        capacity_(capacity),
        limit_(std::min(capacity, LongestStream(n_))),
        modes_(modes),
        penalised_(penalised),
        eciAt_(std::move(eciAt)),
        eci_(eci) {
    eciAt_.resize(data.size(), false);
    for (Mode mode : {kC40, kText, kX12, kEdifact}) {
      std::vector<int>& seq = values_[mode];
      std::vector<int>& end = valuesEnd_[mode];
      end.push_back(0);
      for (std::size_t i = 0; i < data.size(); ++i) {
        const std::uint8_t b = data[i];
        int v[4];
        int count = 1;
        if (eciAt_[i]) {
          count = 0;
        } else if (mode == kX12) {
          v[0] = X12Value(b);
        } else if (mode == kEdifact) {
          v[0] = EdifactValue(b);
        } else {
          count = C40Values(b, mode == kText, v);
        }
        seq.insert(seq.end(), v, v + count);
        end.push_back(static_cast<int>(seq.size()));
      }
    }
    // The nodes of earlier searches stay in the pool, marked as another
    // generation's, so that no search clears them.
    const auto size = static_cast<std::size_t>(Index(n_ + 1, kAscii, 0, 0, false));
    if (pool_.size() < size) pool_.resize(size);
    ++generation_;
  }

  // No stream for n bytes is longer: at most 3 codewords a byte (4 C40
  // values, 2 ASCII codewords, a Base256 field of one), and every latch,
  // which the search follows with at least one byte of its scheme, adds 1
  // and its way out 3 more.
  static int LongestStream(int n) { return 7 * n + 8; }

  Found Best() {
    const int root = Solve(0, kAscii, 0, 0, false);
    Found found;
    if (!nodes_[root].ok) return found;
    found.ok = true;
    found.penalty = nodes_[root].penalty;
    found.used = nodes_[root].used;
    for (int at = root; at >= 0; at = nodes_[at].next) {
      const Node& node = nodes_[at];
      found.codewords.insert(found.codewords.end(), node.step, node.step + node.stepLength);
    }
    return found;
  }

 private:
  struct Node {
    std::uint32_t generation = 0;  // the search that knows this node
    bool ok = false;
    std::uint8_t stepLength = 0;
    std::uint8_t step[15] = {};  // the codewords of the first step
    int penalty = 0;
    int used = 0;
    int next = -1;  // the state after the first step, -1 at the end
  };

  // A step: its codewords, and the ASCII bytes it writes that the forced
  // scheme could hold.
  struct Step {
    std::uint8_t length = 0;
    std::uint8_t cw[15] = {};
    int penalty = 0;

    Step() = default;
    Step(std::initializer_list<std::uint8_t> codewords, int charge = 0) : penalty(charge) {
      for (std::uint8_t c : codewords) Put(c);
    }
    void Put(std::uint8_t c) {
      EXPECT_LT(length, sizeof cw);
      if (length < sizeof cw) cw[length++] = c;
    }
  };

  int Index(int i, Mode mode, int waiting, int k, bool fresh) const {
    return (((i * 6 + mode) * 4 + waiting) * (limit_ + 1) + k) * 2 + (fresh ? 1 : 0);
  }

  // The j-th of the values waiting before byte i.
  int Waiting(int i, Mode mode, int waiting, int j) const {
    return values_[mode][static_cast<std::size_t>(valuesEnd_[mode][i] - waiting) + j];
  }

  bool Fits(int k) const { return k <= limit_; }

  // Keeps the step to state `to` when the best from there with the step wins.
  void Consider(Node& best, const Step& step, int to) {
    const Node& rest = nodes_[to];
    if (!rest.ok) return;
    const int penalty = step.penalty + rest.penalty;
    if (best.ok && std::pair(best.penalty, best.used) <= std::pair(penalty, rest.used)) return;
    best.ok = true;
    best.penalty = penalty;
    best.used = rest.used;
    best.next = to;
    best.stepLength = step.length;
    std::copy(step.cw, step.cw + step.length, best.step);
  }

  int Charge(std::uint8_t b) const { return Holds(penalised_, b) ? 1 : 0; }

  int Solve(int i, Mode mode, int waiting, int k, bool fresh) {
    const int at = Index(i, mode, waiting, k, fresh);
    if (nodes_[at].generation == generation_) return at;
    Node best;
    switch (mode) {
      case kAscii:
        SolveAscii(best, i, k);
        break;
      case kC40:
      case kText:
      case kX12:
        SolveTriplets(best, i, mode, waiting, k, fresh);
        break;
      case kEdifact:
        SolveEdifact(best, i, waiting, k, fresh);
        break;
      case kBase256:
        break;
    }
    best.generation = generation_;
    nodes_[at] = best;
    return at;
  }

  void SolveAscii(Node& best, int i, int k) {
    if (i == n_) {
      best.ok = true;
      best.used = k;
      return;
    }
    const std::uint8_t b = data_[i];
    if (eciAt_[i]) {
      // 241, then the number in one to three codewords (5.4.1).
      Step step({241});
      if (eci_ <= 126) {
        step.Put(static_cast<std::uint8_t>(eci_ + 1));
      } else {
        step.Put(static_cast<std::uint8_t>((eci_ - 127) / 254 + 128));
        step.Put(static_cast<std::uint8_t>((eci_ - 127) % 254 + 1));
      }
      if (Fits(k + step.length)) {
        Consider(best, step, Solve(i + 1, kAscii, 0, k + step.length, false));
      }
      return;
    }
    if (i + 1 < n_ && IsDigit(b) && IsDigit(data_[i + 1]) && Fits(k + 1)) {
      const int pair = 10 * (b - '0') + (data_[i + 1] - '0');
      Consider(best,
               Step({static_cast<std::uint8_t>(130 + pair)}, Charge(b) + Charge(data_[i + 1])),
               Solve(i + 2, kAscii, 0, k + 1, false));
    }
    if (b < 128 && Fits(k + 1)) {
      Consider(best, Step({static_cast<std::uint8_t>(b + 1)}, Charge(b)),
               Solve(i + 1, kAscii, 0, k + 1, false));
    }
    if (b >= 128 && Fits(k + 2)) {
      Consider(best, Step({235, static_cast<std::uint8_t>(b - 127)}, Charge(b)),
               Solve(i + 1, kAscii, 0, k + 2, false));
    }
    const std::pair<Mode, std::uint8_t> latches[] = {
        {kC40, 230}, {kText, 239}, {kX12, 238}, {kEdifact, 240}};
    for (const auto& [to, latch] : latches) {
      if ((modes_ & Bit(to)) && Fits(k + 1))
        Consider(best, Step({latch}), Solve(i, to, 0, k + 1, true));
    }
    if (modes_ & Bit(kBase256)) SolveBase256(best, i, k);
  }

  // 231, the length field, then bytes i to j - 1; every codeword after the
  // latch randomised by its position. A field of the single length 0 runs
  // to the end of the symbol.
  void SolveBase256(Node& best, int i, int k) {
    for (int j = i + 1; j <= n_ && !eciAt_[j - 1]; ++j) {
      const int count = j - i;
      const bool toTheEnd = j == n_ && k + 2 + count == capacity_;
      for (const bool zero : {false, true}) {
        if (zero && !toTheEnd) continue;
        Step step({231});
        if (zero) {
          step.Put(Randomise255(0, k + 2));
        } else if (count <= 249) {
          step.Put(Randomise255(count, k + 2));
        } else {
          step.Put(Randomise255(249 + count / 250, k + 2));
          step.Put(Randomise255(count % 250, k + 3));
        }
        const int end = k + step.length + count;
        if (!Fits(end)) continue;
        for (int m = i; m < j; ++m) step.Put(Randomise255(data_[m], k + 1 + step.length));
        Consider(best, step, Solve(j, kAscii, 0, end, false));
      }
    }
  }

  static void PutPair(Step& step, int a, int b, int c) {
    const int v = 1600 * a + 40 * b + c + 1;
    step.Put(static_cast<std::uint8_t>(v / 256));
    step.Put(static_cast<std::uint8_t>(v % 256));
  }

  void SolveTriplets(Node& best, int i, Mode mode, int waiting, int k, bool fresh) {
    if (waiting == 0 && !fresh) {
      // Out at a pair boundary: the unlatch, or nothing with one codeword
      // (read as ASCII) or none left.
      if (Fits(k + 1)) Consider(best, Step({254}), Solve(i, kAscii, 0, k + 1, false));
      if (capacity_ - k <= 1) Consider(best, Step(), Solve(i, kAscii, 0, k, false));
    }
    if (i < n_ && eciAt_[i]) return;
    if (i < n_) {
      const int first = valuesEnd_[mode][i] - waiting;
      const int total = valuesEnd_[mode][i + 1] - first;
      if (mode == kX12 && X12Value(data_[i]) < 0) return;
      const int pairs = total / 3;
      if (!Fits(k + 2 * pairs)) return;
      Step step;
      for (int p = 0; p < pairs; ++p) {
        const std::size_t at = static_cast<std::size_t>(first) + 3 * static_cast<std::size_t>(p);
        const auto v = [&](int j) { return values_[mode][at + j]; };
        PutPair(step, v(0), v(1), v(2));
      }
      Consider(best, step, Solve(i + 1, mode, total % 3, k + 2 * pairs, false));
    } else if (mode != kX12 && waiting == 2 && Fits(k + 2)) {
      // Two values at the end of the data: Shift 1 completes the pair.
      Step step;
      PutPair(step, Waiting(i, mode, 2, 0), Waiting(i, mode, 2, 1), 0);
      Consider(best, step, Solve(i, mode, 0, k + 2, false));
    }
  }

  // The values waiting before byte i, then `more`, six bits each, zero bits
  // to the end of the last codeword.
  Step PackEdifact(int i, int waiting, std::initializer_list<int> more) const {
    std::uint32_t bits = 0;
    int nbits = 0;
    Step step;
    const auto put = [&](int v) {
      bits = (bits << 6) | static_cast<std::uint32_t>(v);
      nbits += 6;
      while (nbits >= 8) {
        step.Put(static_cast<std::uint8_t>(bits >> (nbits - 8)));
        nbits -= 8;
        bits &= (1u << nbits) - 1;
      }
    };
    for (int j = 0; j < waiting; ++j) put(Waiting(i, kEdifact, waiting, j));
    for (int v : more) put(v);
    if (nbits > 0) step.Put(static_cast<std::uint8_t>(bits << (8 - nbits)));
    return step;
  }

  void SolveEdifact(Node& best, int i, int waiting, int k, bool fresh) {
    if (waiting == 0 && capacity_ - k <= 2) {
      // Two codewords or fewer at the start of a group are ASCII.
      if (!fresh) Consider(best, Step(), Solve(i, kAscii, 0, k, false));
      return;
    }
    if (!fresh) {
      const Step out = PackEdifact(i, waiting, {31});
      if (Fits(k + out.length)) Consider(best, out, Solve(i, kAscii, 0, k + out.length, false));
    }
    if (i == n_ || eciAt_[i]) return;
    const int v = EdifactValue(data_[i]);
    if (v < 0) return;
    if (waiting < 3) {
      Consider(best, Step(), Solve(i + 1, kEdifact, waiting + 1, k, false));
    } else if (Fits(k + 3)) {
      Consider(best, PackEdifact(i, waiting, {v}), Solve(i + 1, kEdifact, 0, k + 3, false));
    }
  }

  std::span<const std::uint8_t> data_;
  int n_;
  int capacity_;
  int limit_;
  unsigned modes_;
  Scheme penalised_;
  std::vector<bool> eciAt_;
  int eci_;
  // Per scheme, the values of all bytes in a row, and where each byte's end.
  std::vector<int> values_[6];
  std::vector<int> valuesEnd_[6];
  static thread_local inline std::vector<Node> pool_;
  static thread_local inline std::uint32_t generation_ = 0;
  std::vector<Node>& nodes_ = pool_;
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
  for (std::uint8_t c : codewords) {
    if (!s.empty()) s += ' ';
    s += std::to_string(c);
  }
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
  const test::DecodedCodewords decoded = test::DecodeDataCodewords(padded, test::PadRule::Plain);
  EXPECT_TRUE(decoded.ok && decoded.bytes == Bytes(data.begin(), data.end()) &&
              decoded.dataEnd == static_cast<std::size_t>(found.used))
      << "the search wrote a stream the standard does not allow for " << Show(data) << " in "
      << capacity << " codewords: " << List(padded) << " reads as " << Show(decoded.bytes)
      << " with " << decoded.dataEnd << " data codewords, not " << found.used
      << (decoded.ok ? "" : " (" + decoded.error + ")");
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

int FailureCount() {
  return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// Calls check on every string over alphabet of at most maxLength bytes; stops
// after a handful of failures.
template <typename Check>
void ForEachString(const std::string& alphabet, int maxLength, Check check) {
  Bytes s;
  const auto walk = [&](const auto& self) -> void {
    if (FailureCount() >= 8) return;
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
const Alphabet kHighBytes{"HighBytes", "a1\x80\xC1\xE1\xFF", 5};
const Alphabet kMixed{"Mixed", "A1a*+\x80", 5};
// Two or three bytes, long enough for runs where C40, Text, X12 and EDIFACT
// beat ASCII and their ends (the Shift 1 pair, the return to ASCII with a
// codeword or two left) decide the size.
const Alphabet kCapitalRuns{"CapitalRuns", "A1", 10};
const Alphabet kLowerRuns{"LowerRuns", "a A", 8};
const Alphabet kX12Runs{"X12Runs", "\r*A", 8};
const Alphabet kEdifactRuns{"EdifactRuns", "+:A", 8};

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
                            << List(best.codewords) << " but the encoder chose " << symbol.rows()
                            << " x " << symbol.cols() << ": " << List(symbol.dataCodewords());
    }
    ADD_FAILURE() << Show(data) << ": the encoder chose " << symbol.rows() << " x " << symbol.cols()
                  << ", not of the shape asked for";
  });
}

INSTANTIATE_TEST_SUITE_P(
    Squares, AutoPlan,
    testing::Values(AutoCase{kDigits, Shape::Square}, AutoCase{kCapitalsDigits, Shape::Square},
                    AutoCase{kLowerSpace, Shape::Square}, AutoCase{kX12Set, Shape::Square},
                    AutoCase{kEdifactSet, Shape::Square}, AutoCase{kPunctuation, Shape::Square},
                    AutoCase{kHighBytes, Shape::Square}, AutoCase{kMixed, Shape::Square},
                    AutoCase{kCapitalRuns, Shape::Square}, AutoCase{kLowerRuns, Shape::Square},
                    AutoCase{kX12Runs, Shape::Square}, AutoCase{kEdifactRuns, Shape::Square}),
    [](const auto& p) { return std::string(p.param.alphabet.name); });

INSTANTIATE_TEST_SUITE_P(Rectangles, AutoPlan,
                         testing::Values(AutoCase{{"CapitalsDigits", "AZ09", 5}, Shape::Rectangle},
                                         AutoCase{{"X12Set", "\r*> A", 5}, Shape::Rectangle},
                                         AutoCase{{"EdifactSet", "+:'@A", 5}, Shape::Rectangle},
                                         AutoCase{{"HighBytes", "a1\x80\xC1\xE1\xFF", 4},
                                                  Shape::Rectangle},
                                         AutoCase{{"CapitalRuns", "A1", 9}, Shape::Rectangle},
                                         AutoCase{{"EdifactRuns", "+:A", 7}, Shape::Rectangle}),
                         [](const auto& p) { return std::string(p.param.alphabet.name); });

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
    if (g.begin > g.end || g.end > data.size() || g.firstCodeword > g.endCodeword ||
        g.endCodeword > symbol.dataCodewords().size()) {
      ADD_FAILURE() << Show(data) << ": segment of bytes " << g.begin << "-" << g.end
                    << ", codewords " << g.firstCodeword << "-" << g.endCodeword;
      return -1;
    }
    byte = g.end;
    codeword = g.endCodeword;
    if (g.scheme != Scheme::Ascii) continue;
    const auto bytes = data.subspan(g.begin, g.end - g.begin);
    const auto cws =
        symbol.dataCodewords().subspan(g.firstCodeword, g.endCodeword - g.firstCodeword);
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
    case Scheme::C40:
      return kC40;
    case Scheme::Text:
      return kText;
    case Scheme::X12:
      return kX12;
    case Scheme::Edifact:
      return kEdifact;
    case Scheme::Base256:
      return kBase256;
    default:
      return kAscii;
  }
}

struct ForcedCase {
  Scheme scheme;
  Alphabet alphabet;
};

void PrintTo(const ForcedCase& c, std::ostream* os) {
  *os << SchemeName(c.scheme) << " " << c.alphabet.name;
}

class ForcedPlan : public testing::TestWithParam<ForcedCase> {};

TEST_P(ForcedPlan, FewestAsciiBytesThenSmallestSymbolThenFewestCodewords) {
  const ForcedCase& c = GetParam();
  const unsigned modes = Bit(kAscii) | Bit(ModeOf(c.scheme));
  ForEachString(c.alphabet.bytes, c.alphabet.maxLength, [&](std::span<const std::uint8_t> data) {
    // The fewest ASCII bytes over all sizes, and the smallest size with that
    // many; none fewer than 0. Where no stream comes within 3 codewords of
    // the end of the symbol, no way out depends on the size, and larger
    // sizes find the same.
    Found best;
    const TSymbolInfo* bestSize = nullptr;
    for (const TSymbolInfo& size : Sizes(Shape::Square)) {
      Found f = Search(data, size.dataCW, modes, c.scheme);
      if (f.ok && (!best.ok || f.penalty < best.penalty)) {
        best = std::move(f);
        bestSize = &SymbolTable[static_cast<std::size_t>(size.id)];
        if (best.penalty == 0) break;
      }
      if (size.dataCW > StreamSearch::LongestStream(static_cast<int>(data.size())) + 2) break;
    }
    ASSERT_TRUE(best.ok) << Show(data) << " fits no square";

    EncodeOptions options;
    options.scheme = c.scheme;
    const Symbol symbol = Encode(data, options);
    if (!ReadsBack(data, symbol)) return;
    const int penalty = PlanPenalty(data, symbol, c.scheme);
    const std::string streams = Show(data) + ": encoder " + std::to_string(symbol.rows()) + " x " +
                                std::to_string(symbol.cols()) + " " + List(symbol.dataCodewords()) +
                                " with " + std::to_string(penalty) + " ASCII bytes; search " +
                                std::to_string(bestSize->rows) + " x " +
                                std::to_string(bestSize->cols) + " " + List(best.codewords) +
                                " with " + std::to_string(best.penalty);
    EXPECT_EQ(penalty, best.penalty) << streams;
    EXPECT_EQ(symbol.info().id, bestSize->id) << streams;
    if (symbol.info().id == bestSize->id) {
      EXPECT_EQ(symbol.dataUsed(), static_cast<std::size_t>(best.used)) << streams;
    }
  });
}

std::string ForcedName(const testing::TestParamInfo<ForcedCase>& info) {
  return std::string(SchemeName(info.param.scheme)) + "_" + info.param.alphabet.name;
}

// Bytes the scheme holds in one value, in a shift, or not at all, and
// digits that pair in ASCII.
const Alphabet kForcedCapitals{"CapitalsDigits", "AZ09", 6};
const Alphabet kForcedLower{"LowerSpace", "az A", 6};
const Alphabet kForcedPunctuation{"Punctuation", "!~\na1", 5};
const Alphabet kForcedHigh{"HighBytes", "aA\x80\xE1", 6};
const Alphabet kForcedX12{"X12Set", "\r*> Aa", 5};
const Alphabet kForcedEdifact{"EdifactSet", "+:@Aa\x80", 5};

INSTANTIATE_TEST_SUITE_P(
    Schemes, ForcedPlan,
    testing::Values(
        ForcedCase{Scheme::C40, kForcedCapitals}, ForcedCase{Scheme::C40, kForcedLower},
        ForcedCase{Scheme::C40, kForcedPunctuation}, ForcedCase{Scheme::C40, kForcedHigh},
        ForcedCase{Scheme::Text, kForcedCapitals}, ForcedCase{Scheme::Text, kForcedLower},
        ForcedCase{Scheme::Text, kForcedPunctuation}, ForcedCase{Scheme::Text, kForcedHigh},
        ForcedCase{Scheme::X12, kForcedX12}, ForcedCase{Scheme::X12, kForcedCapitals},
        ForcedCase{Scheme::Edifact, kForcedEdifact}, ForcedCase{Scheme::Edifact, kForcedCapitals},
        ForcedCase{Scheme::Base256, kForcedHigh}, ForcedCase{Scheme::Base256, kForcedCapitals}),
    ForcedName);

// ---------------------------------------------------------------------------
// Segments: an ECI between the bytes, at every position of every string.
// The symbol must be the smallest the search finds a stream for, with as
// few codewords, and decode to the bytes with the ECI where it was put.

struct EciCase {
  Alphabet alphabet;
  int eci;  // 2 or 3 codewords
};

void PrintTo(const EciCase& c, std::ostream* os) { *os << c.alphabet.name << " ECI " << c.eci; }

class EciBorder : public testing::TestWithParam<EciCase> {};

TEST_P(EciBorder, SmallestSymbolThenFewestCodewordsAcrossTheBorder) {
  const EciCase& c = GetParam();
  const std::vector<TSymbolInfo> sizes = Sizes(Shape::Square);
  ForEachString(c.alphabet.bytes, c.alphabet.maxLength, [&](std::span<const std::uint8_t> data) {
    for (std::size_t at = 1; at <= data.size(); ++at) {
      EncodeOptions options;
      options.eciChanges = {{at, c.eci}};
      const Symbol symbol = Encode(data, options);
      const std::string where =
          Show(data) + " with ECI " + std::to_string(c.eci) + " at " + std::to_string(at);
      const test::DecodedCodewords decoded = test::DecodeDataCodewords(symbol.dataCodewords());
      const std::vector<std::pair<std::size_t, int>> ecis = {{at, c.eci}};
      EXPECT_TRUE(decoded.ok && decoded.bytes == Bytes(data.begin(), data.end()) &&
                  decoded.dataEnd == symbol.dataUsed() && decoded.ecis == ecis)
          << where << ": " << List(symbol.dataCodewords()) << " reads back as "
          << Show(decoded.bytes) << (decoded.ok ? "" : " (" + decoded.error + ")");
      // The search's tokens: the bytes with the ECI between them.
      Bytes tokens(data.begin(), data.end());
      tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(at), 0);
      std::vector<bool> eciAt(tokens.size(), false);
      eciAt[at] = true;
      for (const TSymbolInfo& size : sizes) {
        const Found best =
            StreamSearch(tokens, size.dataCW, kAllModes, Scheme::Auto, eciAt, c.eci).Best();
        if (size.id == symbol.info().id) {
          ASSERT_TRUE(best.ok) << where << ": no stream fits the encoder's symbol";
          EXPECT_EQ(symbol.dataUsed(), static_cast<std::size_t>(best.used))
              << where << ": encoder " << List(symbol.dataCodewords()) << ", search "
              << List(best.codewords);
          break;
        }
        EXPECT_FALSE(best.ok) << where << " fits " << size.rows << " x " << size.cols << " as "
                              << List(best.codewords) << ", smaller than the encoder's";
      }
    }
  });
}

INSTANTIATE_TEST_SUITE_P(
    Segments, EciBorder,
    testing::Values(EciCase{{"CapitalRuns", "A1", 9}, 9}, EciCase{{"LowerSpace", "az A", 6}, 9},
                    EciCase{{"X12Runs", "\r*A", 7}, 9}, EciCase{{"EdifactRuns", "+:A", 7}, 9},
                    EciCase{{"HighBytes", "a1\x80\xE1", 5}, 9},
                    EciCase{{"Digits", "059", 7}, 1000}),
    [](const auto& p) {
      return std::string(p.param.alphabet.name) + "_Eci" + std::to_string(p.param.eci);
    });

}  // namespace
}  // namespace ecc200
