// SPDX-License-Identifier: Apache-2.0
// The value interface: the planner's codewords through the same check
// codewords, placement and assembly as EncodeECC200.
#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <span>
#include <string>

#include "Attributes.h"
#include "Input.h"
#include "Limits.h"
#include "Planner.h"
#include "Stages.h"
#include "encodation/Encodation.h"
#include "tables/Candidates.h"
#include "text/Text.h"

namespace ecc200 {

using namespace internal;

// 1558 as "1,558".
std::string Thousands(long long n) {
  std::string digits = std::to_string(n < 0 ? -n : n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

bool Symbol::dark(int row, int col) const {
  if (row < 0 || row >= rows() || col < 0 || col >= cols()) {
    ErrorFigures f;
    f.row = row;
    f.col = col;
    f.symbolRows = rows();
    f.symbolCols = cols();
    throw RangeCheckError(
        f, "module (" + std::to_string(row) + ", " + std::to_string(col) + ") is outside the " +
               std::to_string(rows()) + "x" + std::to_string(cols()) + " symbol: rows 0 to " +
               std::to_string(rows() - 1) + ", columns 0 to " + std::to_string(cols() - 1));
  }
  return modules_.data()[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols()) +
                         static_cast<std::size_t>(col)] != 0;
}

const TSymbolInfo* FindSymbol(int rows, int cols) {
  for (const TSymbolInfo& s : SymbolTable) {
    if (s.rows == rows && s.cols == cols) return &s;
  }
  for (const TSymbolInfo& s : DmreTable) {
    if (s.rows == rows && s.cols == cols) return &s;
  }
  return nullptr;
}

Symbol BuildValueSymbol(const TSymbolInfo& info, const ByteArray& data, std::size_t dataUsed,
                        std::vector<Segment> plan, Order144 order) {
  Symbol symbol;
  symbol.info_ = info;
  symbol.dataUsed_ = dataUsed;
  symbol.plan_ = std::move(plan);
  const TKernel kernel = FastestKernel();
  ComputeCheckCodewords(info, data, symbol.stream_, kernel, order);
  ByteArray mapping;
  PlaceCodewords(info, symbol.stream_, mapping, kernel);
  AssembleSymbol(info, mapping, symbol.modules_);
  return symbol;
}

namespace {

// A size that names no symbol, refused with the rows and columns asked for.
[[noreturn]] ECC200_COLD void ThrowNoSize(const EncodeOptions& options) {
  ErrorFigures f;
  f.askedRows = options.rows;
  f.askedCols = options.cols;
  const std::string size = std::to_string(options.rows) + "x" + std::to_string(options.cols);
  throw EncoderError(ErrorCode::SizeChoice, "没有 " + size + " 的符号尺寸！", f,
                     "no symbol is " + size + " (rows x columns)");
}

// The symbols the options allow, in order of preference: the lists of the
// six combinations of shape and DMRE are made once.
std::span<const TSymbolInfo* const> Candidates(const EncodeOptions& options,
                                               const TSymbolInfo*& forced) {
  if (options.rows != 0 || options.cols != 0) {
    const TSymbolInfo* s = FindSymbol(options.rows, options.cols);
    if (s == nullptr) ThrowNoSize(options);
    forced = s;
    return {&forced, 1};
  }
  return ShapeCandidates(options.shape, options.dmre);
}

std::size_t LargestCapacity(std::span<const TSymbolInfo* const> candidates) {
  return static_cast<std::size_t>(LargestCandidate(candidates).dataCW);
}
// No scheme writes more than two characters a codeword, and GS1's
// brackets and a macro's header and trailer add a few: data far longer
// than the largest candidate holds are refused before they are looked at.
std::size_t LongestDataFor(std::span<const TSymbolInfo* const> candidates) {
  return 4 * LargestCapacity(candidates) + 16;
}

}  // namespace

// The parts of a Symbol that Encode fills in after BuildValueSymbol.
struct SymbolAccess {
  static SymbolFeatures& Features(Symbol& s) { return s.features_; }
  static std::vector<Segment>& Plan(Symbol& s) { return s.plan_; }
  static ByteArray& Data(Symbol& s) { return s.data_; }
};

namespace {

// The block of check codeword k (from 0), as ComputeCheckCodewords lays
// them out: ISO/IEC 16022 interleaves the blocks one codeword at a time.
// In the compatible order of 144 x 144 every round of ten check codewords
// starts with blocks 9 and 10, the two of the second group.
int CheckBlock(const TSymbolInfo& s, Order144 order, int k) {
  const int blocks = s.blocks + s.blocks2;
  if (order == Order144::Compat && s.blocks2 > 0) return (k % blocks + s.blocks) % blocks + 1;
  return k % blocks + 1;
}

Symbol EncodeCandidates(std::span<const std::uint8_t> data, const EncodeOptions& options,
                        std::span<const TSymbolInfo* const> candidates,
                        std::vector<CodewordNote>* notes, std::vector<std::uint16_t>* characters);

// The fewest data codewords that data can take, from their length alone,
// for data refused before they were planned: no scheme writes more than
// two characters a codeword; a 05/06 macro's header and trailer (9 bytes)
// take a codeword of their own, and GS1's brackets at worst leave two
// characters of every four bytes ("(01)").
int NeededAtLeast(std::size_t bytes, const EncodeOptions& options) {
  const std::size_t characters = options.gs1 ? bytes / 2 + bytes % 2 : bytes > 9 ? bytes - 9 : 0;
  return static_cast<int>(std::min<std::size_t>((characters + 1) / 2, INT_MAX));
}

// A capacity failure with its figures: what the data need against the
// largest symbol the options allow.
[[noreturn]] ECC200_COLD void ThrowCapacity(const EncoderError& e, std::size_t bytes,
                                            const EncodeOptions& options,
                                            std::span<const TSymbolInfo* const> candidates,
                                            bool forced) {
  const TSymbolInfo* largest = &LargestCandidate(candidates);
  ErrorFigures f = e.figures();
  if (f.needed < 0) {
    f.needed = std::max(largest->dataCW + 1, NeededAtLeast(bytes, options));
    f.neededAtLeast = true;
  }
  f.capacity = largest->dataCW;
  f.symbolRows = largest->rows;
  f.symbolCols = largest->cols;
  const std::string size = std::to_string(largest->rows) + "x" + std::to_string(largest->cols);
  const char* shape = options.shape == Shape::Square      ? "square "
                      : options.shape == Shape::Rectangle ? "rectangular "
                                                          : "";
  std::string detail = "the data need " + std::string(f.neededAtLeast ? "at least " : "") +
                       Thousands(f.needed) + " data codewords; ";
  detail += forced ? "the " + size + " symbol asked for holds " + Thousands(f.capacity)
                   : "the largest " + std::string(shape) + "symbol, " + size + ", holds " +
                         Thousands(f.capacity);
  throw EncoderError(ErrorCode::Capacity, e.what(), f, detail);
}

// Encode, and with notes the note of every codeword.
Symbol EncodeNoted(std::span<const std::uint8_t> data, const EncodeOptions& options,
                   std::vector<CodewordNote>* notes,
                   std::vector<std::uint16_t>* characters = nullptr) {
  CheckOptions(options);  // bad options are refused whatever the data
  const TSymbolInfo* forced = nullptr;
  const std::span<const TSymbolInfo* const> candidates = Candidates(options, forced);
  try {
    return EncodeCandidates(data, options, candidates, notes, characters);
  } catch (const EncoderError& e) {
    if (e.code() != ErrorCode::Capacity || !e.detail().empty()) throw;
    ThrowCapacity(e, data.size(), options, candidates, forced != nullptr);
  }
}

Symbol EncodeCandidates(std::span<const std::uint8_t> data, const EncodeOptions& options,
                        std::span<const TSymbolInfo* const> candidates,
                        std::vector<CodewordNote>* notes, std::vector<std::uint16_t>* characters) {
  const std::size_t largest = LargestCapacity(candidates);
  if (data.size() > LongestDataFor(candidates)) {
    throw EncoderError(ErrorCode::Capacity, kCapacityMessage);
  }
  const PreparedInput input = PrepareInput(data, options, notes != nullptr);
  static_assert(kFnc1 == kFnc1Character);
  if (characters != nullptr) characters->assign(input.chars.begin(), input.chars.end());
  const TSymbolInfo* chosen = nullptr;
  std::vector<std::uint8_t> codewords;
  std::vector<Segment> plan;

  if (options.scheme == Scheme::Ascii) {
    // Greedy ASCII is the fewest ASCII codewords, and the mandated stage's.
    if (input.chars.size() <= 2 * largest) {
      codewords = input.header;
      if (notes != nullptr) *notes = input.headerNotes;
      AppendAscii(input.chars, 0, input.chars.size(), input.ecis, codewords, notes);
      chosen = FirstHolding(candidates, codewords.size());
    }
    if (chosen == nullptr) {
      ErrorFigures f;
      if (input.chars.size() <= 2 * largest) {
        f.needed = static_cast<int>(codewords.size());
      } else {  // ASCII holds at most two characters a codeword
        f.needed = static_cast<int>((input.chars.size() + 1) / 2 + input.header.size());
        f.neededAtLeast = true;
      }
      throw EncoderError(ErrorCode::Capacity, kCapacityMessage, f, "");
    }
    plan.push_back({Scheme::Ascii, 0, input.chars.size(), input.header.size(), codewords.size()});
  } else {
    PlannedCodewords planned =
        PlanCodewords(input.chars, input.header, options.scheme, candidates,
                      notes != nullptr ? &input.headerNotes : nullptr, input.ecis);
    chosen = planned.symbol;
    codewords = std::move(planned.codewords);
    plan = std::move(planned.plan);
    if (notes != nullptr) *notes = std::move(*planned.notes);
  }
  // Positions in the caller's data, not in the planner's characters.
  for (Segment& segment : plan) {
    segment.begin = input.origin[segment.begin];
    segment.end = input.origin[segment.end];
  }
  if (!plan.empty()) plan.front().begin = 0;

  ByteArray dataCodewords;
  dataCodewords.assign(static_cast<std::size_t>(chosen->dataCW), kPad);
  std::copy(codewords.begin(), codewords.end(), dataCodewords.data());
  if (options.pads == Pads::Iso) {
    for (std::size_t k = codewords.size() + 1; k < dataCodewords.size(); ++k) {
      dataCodewords.data()[k] = RandomisedPad(k + 1);
    }
  }
  Symbol symbol =
      BuildValueSymbol(*chosen, dataCodewords, codewords.size(), std::move(plan), options.order144);
  SymbolAccess::Features(symbol) = input.features;
  SymbolAccess::Data(symbol).assign(data.data(), data.size());

  if (notes != nullptr) {
    for (CodewordNote& n : *notes) {
      n.charBegin = n.begin;
      n.charEnd = n.end;
      n.begin = input.origin[n.begin];
      n.end = input.origin[n.end];
    }
    const TSymbolInfo& s = symbol.info();
    notes->resize(static_cast<std::size_t>(s.dataCW),
                  {CodewordNote::Role::Pad, CodewordNote::Kind::Pad, Scheme::Ascii, 0, 0, 0});
    for (int k = 0; k < s.eccCW; ++k) {
      notes->push_back({CodewordNote::Role::Check, CodewordNote::Kind::Check, Scheme::Ascii, 0, 0,
                        CheckBlock(s, options.order144, k)});
    }
  }
  return symbol;
}

}  // namespace

Symbol Encode(std::span<const std::uint8_t> data, const EncodeOptions& options) {
  return EncodeNoted(data, options, nullptr);
}

ECC200_COLD ExplainedSymbol Explain(std::span<const std::uint8_t> data,
                                    const EncodeOptions& options) {
  ExplainedSymbol explained;
  explained.symbol = EncodeNoted(data, options, &explained.notes, &explained.characters);
  explained.modules = MapModules(explained.symbol.info());
  return explained;
}

ExplainedSymbol Explain(std::string_view text, const EncodeOptions& options) {
  return Explain(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                 options);
}

namespace {

// The parts of data that a structured-append sequence puts in its symbols,
// and the options of each part but its position: one part, with no
// sequence header, when the data fit one symbol.
struct SequenceParts {
  std::vector<std::pair<std::size_t, std::size_t>> parts;
  EncodeOptions part;
  std::optional<Symbol> whole;  // the one symbol, when the data fit one
};

// Data that no sequence holds, with figures: what the data need in one
// symbol (`whole`, from its failure; else a lower bound, two bytes a
// codeword at best) against sixteen of the largest symbol allowed, each
// less its four codewords of structured append.
[[noreturn]] ECC200_COLD void ThrowSequenceCapacity(std::size_t bytes, const EncodeOptions& options,
                                                    const ErrorFigures* whole) {
  const TSymbolInfo* forced = nullptr;
  const std::span<const TSymbolInfo* const> candidates = Candidates(options, forced);
  const TSymbolInfo* largest = &LargestCandidate(candidates);
  ErrorFigures f;
  const int bound = static_cast<int>(std::min<std::size_t>(bytes / 2 + bytes % 2, 1 << 30));
  if (whole != nullptr && whole->needed >= 0 && (!whole->neededAtLeast || whole->needed >= bound)) {
    f.needed = whole->needed;
    f.neededAtLeast = whole->neededAtLeast;
  } else {
    f.needed = bound;
    f.neededAtLeast = true;
  }
  const int each = std::max(largest->dataCW - 4, 0);
  f.capacity = 16 * each;
  f.symbolRows = largest->rows;
  f.symbolCols = largest->cols;
  const std::string size = std::to_string(largest->rows) + "x" + std::to_string(largest->cols);
  throw EncoderError(ErrorCode::Capacity, kCapacityMessage, f,
                     "the data need " + std::string(f.neededAtLeast ? "at least " : "") +
                         Thousands(f.needed) + " data codewords; a sequence of 16 " + size +
                         " symbols holds " + Thousands(f.capacity) + " (" + Thousands(each) +
                         " each after its structured-append header)");
}

ECC200_COLD SequenceParts SplitSequence(std::span<const std::uint8_t> data,
                                        const EncodeOptions& options) {
  if (options.append.count != 0) {
    throw EncoderError(ErrorCode::InvalidOption,
                       "a sequence numbers its symbols itself: give no structured-append position");
  }
  if (options.gs1) {
    throw EncoderError(ErrorCode::InvalidOption, "GS1 data are not split over several symbols");
  }
  if (options.digitalLink) {
    throw EncoderError(ErrorCode::InvalidOption,
                       "a GS1 Digital Link URI is not split over several symbols");
  }
  if (!options.eciChanges.empty()) {
    throw EncoderError(ErrorCode::InvalidOption,
                       "data that change their ECI are not split over several symbols");
  }
  CheckSequenceOptions(options);
  if (data.size() > internal::LongestData(options, true))
    ThrowSequenceCapacity(data.size(), options, nullptr);
  // Data that fit one symbol make it without a sequence header, so without
  // the file id.
  EncodeOptions single = options;
  single.append.fileId1 = single.append.fileId2 = 0;
  SequenceParts sequence{{}, single, {}};
  ErrorFigures whole;
  try {
    sequence.whole = Encode(data, single);
    sequence.parts.emplace_back(0, data.size());
    return sequence;
  } catch (const EncoderError& e) {
    if (e.code() != ErrorCode::Capacity) throw;
    whole = e.figures();
  }
  // Each symbol takes the longest part that it holds, after its four
  // codewords of structured append; the file id is the whole data's.
  EncodeOptions& part = sequence.part;
  const std::pair<int, int> id = options.append.fileId1 != 0
                                     ? std::pair{options.append.fileId1, options.append.fileId2}
                                     : DerivedFileId(data);
  part.append = {1, 16, id.first, id.second};
  const auto fits = [&](std::size_t from, std::size_t to) {
    try {
      (void)Encode(data.subspan(from, to - from), part);
      return true;
    } catch (const EncoderError& e) {
      if (e.code() != ErrorCode::Capacity) throw;
      return false;
    }
  };
  // Data that fit no symbol on their own, and cannot be cut (empty data
  // whose header codewords alone overflow the symbol), fit no sequence.
  if (data.empty()) ThrowSequenceCapacity(data.size(), options, &whole);
  std::vector<std::pair<std::size_t, std::size_t>>& parts = sequence.parts;
  for (std::size_t from = 0; from < data.size();) {
    if (parts.size() == 16) ThrowSequenceCapacity(data.size(), options, &whole);
    std::size_t low = from, high = data.size();
    while (low < high) {
      const std::size_t mid = low + (high - low + 1) / 2;
      if (fits(from, mid)) {
        low = mid;
      } else {
        high = mid - 1;
      }
    }
    if (low == from) ThrowSequenceCapacity(data.size(), options, &whole);
    parts.emplace_back(from, low);
    from = low;
  }
  part.append.count = static_cast<int>(parts.size());
  return sequence;
}

// The options of part k (from 0) of a sequence.
EncodeOptions PartOptions(const SequenceParts& sequence, std::size_t k) {
  EncodeOptions o = sequence.part;
  if (sequence.parts.size() > 1) o.append.index = static_cast<int>(k + 1);
  return o;
}

}  // namespace

ECC200_COLD std::vector<Symbol> EncodeSequence(std::span<const std::uint8_t> data,
                                               const EncodeOptions& options) {
  SequenceParts sequence = SplitSequence(data, options);
  std::vector<Symbol> symbols;
  if (sequence.whole) {
    symbols.push_back(std::move(*sequence.whole));
    return symbols;
  }
  for (std::size_t k = 0; k < sequence.parts.size(); ++k) {
    const auto [from, to] = sequence.parts[k];
    Symbol symbol = Encode(data.subspan(from, to - from), PartOptions(sequence, k));
    for (Segment& segment : SymbolAccess::Plan(symbol)) {
      segment.begin += from;
      segment.end += from;
    }
    symbols.push_back(std::move(symbol));
  }
  return symbols;
}

ECC200_COLD std::vector<ExplainedSymbol> ExplainSequence(std::span<const std::uint8_t> data,
                                                         const EncodeOptions& options) {
  const SequenceParts sequence = SplitSequence(data, options);
  std::vector<ExplainedSymbol> explained;
  for (std::size_t k = 0; k < sequence.parts.size(); ++k) {
    const auto [from, to] = sequence.parts[k];
    ExplainedSymbol e = Explain(data.subspan(from, to - from), PartOptions(sequence, k));
    for (Segment& segment : SymbolAccess::Plan(e.symbol)) {
      segment.begin += from;
      segment.end += from;
    }
    for (CodewordNote& n : e.notes) {
      if (n.role != CodewordNote::Role::Data) continue;
      n.begin += from;
      n.end += from;
    }
    explained.push_back(std::move(e));
  }
  return explained;
}

Symbol Encode(std::string_view text, const EncodeOptions& options) {
  return Encode(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                options);
}

void CheckDataSize(std::size_t length, const EncodeOptions& options, bool sequence) {
  if (sequence) {
    CheckSequenceOptions(options);
  } else {
    CheckOptions(options);
  }
  if (length > LongestData(options, sequence)) ThrowTooLong(length, options, sequence);
}

namespace internal {

std::size_t LongestData(const EncodeOptions& options, bool sequence) {
  // Sixteen symbols hold at most sixteen times what one does, and no
  // sequence is GS1.
  if (sequence) return 16 * (2 * static_cast<std::size_t>(SymbolTable[kLastSquare].dataCW) + 16);
  const TSymbolInfo* forced = nullptr;
  return LongestDataFor(Candidates(options, forced));
}

void ThrowTooLong(std::size_t bytes, const EncodeOptions& options, bool sequence) {
  if (sequence) ThrowSequenceCapacity(bytes, options, nullptr);
  const TSymbolInfo* forced = nullptr;
  const std::span<const TSymbolInfo* const> candidates = Candidates(options, forced);
  ThrowCapacity(EncoderError(ErrorCode::Capacity, kCapacityMessage), bytes, options, candidates,
                forced != nullptr);
}

}  // namespace internal

}  // namespace ecc200

namespace ecc200 {

Symbol EncodeText(std::string_view utf8, const EncodeOptions& options) {
  CheckOptions(options);
  if (!options.eciChanges.empty()) {
    throw EncoderError(ErrorCode::InvalidOption,
                       "text changes its ECI by segments: use EncodeSegments");
  }
  // Text that no conversion could bring within reach is not converted:
  // every character set writes a character in a byte or more.
  CheckDataSize(Utf8Characters(utf8), options, false);
  // Text that is its own bytes is encoded where it stands (TextToBytes
  // would copy it).
  if (IsOwnBytes(utf8, options.eci)) {
    return Encode(std::span(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size()),
                  options);
  }
  const TextBytes text = TextToBytes(utf8, options.eci);
  EncodeOptions o = options;
  o.eci = text.eci;
  Symbol symbol = Encode(text.bytes, o);
  SymbolAccess::Features(symbol).eciChosen = text.reason == TextBytes::Reason::NotLatin1;
  return symbol;
}

ECC200_COLD SegmentedBytes SegmentsToBytes(std::span<const TextSegment> segments,
                                           const EncodeOptions& options) {
  CheckOptions(options);
  if (segments.empty() || segments.size() > 255) {
    throw EncoderError(ErrorCode::InvalidOption,
                       "text segments: 1 to 255, not " + std::to_string(segments.size()));
  }
  if (!options.eciChanges.empty()) {
    throw EncoderError(ErrorCode::InvalidOption,
                       "text segments set the ECI changes themselves: give none in the options");
  }
  SegmentedBytes out;
  out.options = options;
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const TextSegment& segment = segments[k];
    const std::string which = "segment " + std::to_string(k + 1) + ": ";
    if (segment.text.empty()) throw EncoderError(ErrorCode::InvalidOption, which + "no text");
    TextBytes text;
    try {
      text = TextToBytes(segment.text, segment.eci);
      if (k > 0 && text.eci < 0) text.eci = 3;  // Latin-1, said again after another set
    } catch (const EncoderError& e) {
      throw EncoderError(e.code(), which + e.what());
    }
    if (k == 0) {
      out.options.eci = text.eci;
    } else {
      out.options.eciChanges.push_back({out.bytes.size(), text.eci});
    }
    out.bytes += text.bytes;
    out.reasons.push_back(text.reason);
  }
  return out;
}

Symbol EncodeSegments(std::span<const TextSegment> segments, const EncodeOptions& options) {
  const SegmentedBytes input = SegmentsToBytes(segments, options);
  Symbol symbol = Encode(input.bytes, input.options);
  SymbolAccess::Features(symbol).eciChosen = input.reasons.front() == TextBytes::Reason::NotLatin1;
  return symbol;
}

}  // namespace ecc200
