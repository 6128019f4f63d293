// SPDX-License-Identifier: Apache-2.0
// The value interface of the encoder: bytes in, a Symbol out, with every
// encodation scheme of ISO/IEC 16022 and a planner that finds the smallest
// symbol for the data.
//
//   ecc200::Symbol s = ecc200::Encode(bytes);            // smallest square
//   for (int r = 0; r < s.rows(); ++r)
//     for (int c = 0; c < s.cols(); ++c) draw(r, c, s.dark(r, c));
//
// Failures are thrown as EncoderError, whose code() says which failure it is
// (ErrorCode::Capacity when the data fit no symbol allowed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ByteArray.h"
#include "Export.h"
#include "Profile.h"
#include "SymbolTable.h"

namespace ecc200 {

// The encodation schemes (ISO/IEC 16022, 5.2). Auto mixes them all for the
// fewest codewords; any other forces that scheme, with ASCII only where the
// scheme cannot go on (bytes it cannot hold, and the end of the data).
enum class Scheme : std::uint8_t { Auto, Ascii, C40, Text, X12, Edifact, Base256 };

// Lower-case name of a scheme: "auto", "ascii", "c40", "text", "x12",
// "edifact", "base256".
ECC200_API const char* SchemeName(Scheme scheme);
// The name of a scheme as the standard writes it: "ASCII", "C40", "Text",
// "X12", "EDIFACT", "Base256" ("auto" for Auto).
ECC200_API const char* SchemeTitle(Scheme scheme);

// Which symbols the automatic choice looks at: the 24 squares, the 6
// rectangles, or all of them (then the smallest area, a square on a tie).
enum class Shape : std::uint8_t { Square, Rectangle, Any };

// The order of the check codewords of 144 x 144: ISO/IEC 16022's block
// interleaving, or the order most encoders in use write and ZXing-based
// readers expect.
enum class Order144 : std::uint8_t { Iso, Compat };

// The pads that fill the data capacity the data leave free: ISO/IEC 16022's
// (129, then each later pad randomised for its position, 5.2.3), or 129
// every one, as EncodeECC200 writes them.
enum class Pads : std::uint8_t { Iso, Plain };

// Every value of each kind, in the order of their numbers, for front ends
// that list them.
inline constexpr Scheme kAllSchemes[] = {Scheme::Auto,   Scheme::Ascii, Scheme::C40,
                                         Scheme::Text,   Scheme::X12,   Scheme::Edifact,
                                         Scheme::Base256};
inline constexpr Shape kAllShapes[] = {Shape::Square, Shape::Rectangle, Shape::Any};
inline constexpr Order144 kAllOrders144[] = {Order144::Iso, Order144::Compat};
inline constexpr Pads kAllPads[] = {Pads::Iso, Pads::Plain};

// The lower-case names of the options' values, as every front end takes
// them: "square", "rectangle", "any"; "iso", "compat"; "iso", "plain". Each
// ParseX gives the value of a name (SchemeName's too), or nothing for a
// name it does not know.
ECC200_API const char* ShapeName(Shape shape);
ECC200_API const char* Order144Name(Order144 order);
ECC200_API const char* PadsName(Pads pads);
ECC200_API std::optional<Scheme> ParseScheme(std::string_view name);
ECC200_API std::optional<Shape> ParseShape(std::string_view name);
ECC200_API std::optional<Order144> ParseOrder144(std::string_view name);
ECC200_API std::optional<Pads> ParsePads(std::string_view name);

// One symbol of a structured-append sequence (ISO/IEC 16022, 5.6): symbol
// `index` of `count` (1 <= index <= count, 2 <= count <= 16), and the file
// id, two numbers 1 to 254 that all symbols of the sequence share.
struct StructuredAppend {
  int index = 0;  // 0: not part of a sequence
  int count = 0;
  int fileId1 = 0;  // 0 and 0: derived from the data; only with count, or
  int fileId2 = 0;  // in the options of EncodeSequence
};

struct EncodeOptions {
  Scheme scheme = Scheme::Auto;
  Shape shape = Shape::Square;
  // A forced symbol size, rows x cols as in SymbolTable or DmreTable (8 x 18
  // for the smallest rectangle); 0 x 0 lets the encoder choose by shape.
  int rows = 0;
  int cols = 0;
  // Lets the automatic choice of rectangles take the DMRE sizes
  // (ISO/IEC 21471) too.
  bool dmre = false;
  Order144 order144 = Order144::Iso;
  Pads pads = Pads::Iso;

  // The data are a GS1 element string, "(01)09521234543213(17)251231" or
  // with brackets: checked against GS1's table of AIs and written with FNC1
  // first and after every variable-length field but the last; with
  // gsSeparator, GS (29) between fields instead of FNC1.
  bool gs1 = false;
  bool gsSeparator = false;
  // The data are a GS1 Digital Link URI, checked as DigitalLinkToElementString
  // checks it, and written as they are: plain data, without FNC1 first
  // (which would make the symbol GS1 DataMatrix, read as element strings).
  // Not with gs1.
  bool digitalLink = false;
  // Extended Channel Interpretation 0 to 999999 (26: UTF-8), or -1 for none.
  int eci = -1;
  // Reader programming: the symbol programs the reader (not with gs1 or
  // append).
  bool readerInit = false;
  StructuredAppend append{};
  // ECIs that change inside the data: from byte `at` on (0 < at <= the
  // data's size, increasing), the data are in ECI `eci`; its codewords sit
  // between the bytes before and after. Not with gs1, and no 05/06 macro is
  // looked for.
  struct EciChange {
    std::size_t at = 0;
    int eci = 0;
  };
  std::vector<EciChange> eciChanges{};
  // A GS1 application (Profile.h): the data must be GS1 (gs1) and carry
  // the AIs the application requires; Encode refuses them otherwise
  // (InvalidOption, naming the profile and the AIs missing). The
  // X-dimension is the renderer's: RenderOptions::profile.
  Profile profile = Profile::None;
};

// Sets one option by its name, the value as text: the one place where
// option names, value syntax and ranges are checked, for every front end
// (the tool, C, Python, JavaScript translate their idioms to these names).
//   scheme        auto, ascii, c40, text, x12, edifact, base256
//   shape         square, rectangle, any
//   size          ROWSxCOLS ("16x48", a size of SymbolTable or DmreTable), or auto
//   dmre          boolean
//   order144      iso, compat
//   pads          iso, plain
//   gs1           boolean
//   gs_separator  boolean
//   digital_link  boolean
//   eci           0 to 999999, or none
//   reader_init   boolean
//   append        I/N (symbol I of N, 2 <= N <= 16), or none
//   file_id       A,B (each 1 to 254), or auto or 0,0 (derived from the data)
//   profile       retail-pos, healthcare, dpm, healthcare-distribution,
//                 healthcare-retail (Profiles()), or none
// A boolean is true, false, 1 or 0; numbers are plain decimals. Throws
// EncoderError(ErrorCode::InvalidOption) with an English message naming the
// option and the value (`eci: "true" is not a number from 0 to 999999`,
// `unknown option "foo"`), or for a well-formed size that names no symbol
// ErrorCode::SizeChoice with the figures asked for, as Encode does; options
// is then unchanged. What only the data
// or other options tell (gs1 with reader_init, a file id without append)
// Encode checks.
ECC200_API void SetOption(EncodeOptions& options, std::string_view name, std::string_view value);

// One run of the plan: input bytes [begin, end) written in one scheme, as the
// data codewords [firstCodeword, endCodeword), latch and unlatch included.
struct Segment {
  Scheme scheme = Scheme::Ascii;
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t firstCodeword = 0;
  std::size_t endCodeword = 0;

  friend bool operator==(const Segment&, const Segment&) = default;
};

// What a symbol carries besides its data, as Encode wrote it.
struct SymbolFeatures {
  bool gs1 = false;           // FNC1 first: GS1 element strings
  int eci = -1;               // -1: none
  StructuredAppend append{};  // with the file id written (derived ids resolved)
  bool readerInit = false;
  int macro = 0;  // 5 or 6: the data were an ISO/IEC 15434 05 or 06 message
  // EncodeText chose ECI 26 (UTF-8) itself: the text is not all ISO/IEC 8859-1.
  bool eciChosen = false;
  bool digitalLink = false;  // the data are a GS1 Digital Link URI, checked
};

// One field of a GS1 element string: its AI, its data and GS1's title for it.
struct Gs1Field {
  std::string ai{};
  std::string data{};
  std::string title{};
};

// The fields of a GS1 element string, "(01)09521234543213(17)251231" or with
// brackets, checked as Encode checks them; EncoderError(ErrorCode::Gs1)
// names the AI and what is wrong.
ECC200_API std::vector<Gs1Field> ParseGs1(std::string_view elementString);

// A GS1 Digital Link URI (GS1 Digital Link Standard: URI Syntax) as the
// element string it stands for, in brackets:
// "https://id.gs1.org/01/09506000134352/10/ABC123?17=261231" gives
// "(01)09506000134352(10)ABC123(17)261231" ([ ] brackets instead when a
// datum holds '(' or ')'). Any domain and path may come before the primary
// key; the key qualifiers must follow it in the standard's order; query
// parameters that are not AIs, and a fragment, are passed over; values are
// percent-decoded, a GTIN-8, -12 or -13 made a GTIN-14. The elements are
// checked as ParseGs1 checks them (check digits, dates, ...):
// EncoderError(ErrorCode::Gs1) names the AI ("GS1 AI (01): check digit is
// 3, expected 2") or, for the URI's form, starts "GS1 Digital Link: ".
ECC200_API std::string DigitalLinkToElementString(std::string_view uri);

// The GS1 Digital Link URI of an element string, checked as ParseGs1 checks
// it: domain (http:// or https://, a host, maybe a path; a trailing '/'
// dropped), the primary key (the first element that is one) and its
// qualifiers in the path in the standard's order, the other elements in
// the query in their order; every character of a value but letters,
// digits and - . _ ~ percent-encoded. EncoderError(ErrorCode::Gs1) for
// element strings with no primary key or an element a URI cannot carry,
// ErrorCode::InvalidOption for a bad domain.
ECC200_API std::string ElementStringToDigitalLink(std::string_view elementString,
                                                  std::string_view domain = "https://id.gs1.org");

// A finished symbol: its modules row by row (1 dark, 0 light), its size, its
// codewords and the plan that wrote them.
class ECC200_API Symbol {
 public:
  int rows() const { return info_.rows; }
  int cols() const { return info_.cols; }
  std::span<const std::uint8_t> modules() const { return {modules_.data(), modules_.size()}; }
  // The module at (row, col), row 0 at the top; throws RangeCheckError
  // outside the symbol.
  bool dark(int row, int col) const;

  // The symbol's entry in SymbolTable.
  const TSymbolInfo& info() const { return info_; }
  // All codewords in placement order: the dataCW data codewords, pads
  // included, then the eccCW check codewords, interleaved by block.
  std::span<const std::uint8_t> codewords() const { return {stream_.data(), stream_.size()}; }
  std::span<const std::uint8_t> dataCodewords() const { return codewords().first(info_.dataCW); }
  std::span<const std::uint8_t> checkCodewords() const { return codewords().subspan(info_.dataCW); }
  // Data codewords the data took; the rest up to dataCW are pads.
  std::size_t dataUsed() const { return dataUsed_; }
  // The runs of schemes, in input order, covering every input byte.
  const std::vector<Segment>& plan() const { return plan_; }
  const SymbolFeatures& features() const { return features_; }
  // The data as the encoder was given them: the bytes, the GS1 element
  // string as written, or the text's bytes in its character set (ECI
  // features().eci); in a sequence, this symbol's part. What human-readable
  // text shows.
  std::span<const std::uint8_t> data() const { return {data_.data(), data_.size()}; }

 private:
  friend Symbol BuildValueSymbol(const TSymbolInfo& info, const ByteArray& data,
                                 std::size_t dataUsed, std::vector<Segment> plan, Order144 order);
  friend struct SymbolAccess;  // the library's own, to fill in the rest
  TSymbolInfo info_{};
  ByteArray stream_;
  ByteArray modules_;
  std::size_t dataUsed_ = 0;
  std::vector<Segment> plan_;
  SymbolFeatures features_;
  ByteArray data_;
};

// Encodes data into the smallest symbol that options allow; among plans for
// that symbol, the one with the fewest data codewords.
ECC200_API Symbol Encode(std::span<const std::uint8_t> data, const EncodeOptions& options = {});

// Returns when data of `length` bytes may fit the symbols the options
// allow (one, or with `sequence` a sequence of up to 16: encoding tells),
// and throws the capacity failure with its figures when they cannot. For a
// text, `length` is its characters (code points: in UTF-8 the bytes that
// are not 10xxxxxx), which every character set writes in a byte or more, as
// EncodeText counts them. Front ends ask it before they copy or convert data.
ECC200_API void CheckDataSize(std::size_t length, const EncodeOptions& options = {},
                              bool sequence = false);

// Data too long for one symbol (of the size or shape options allow) spread
// over the fewest symbols of a structured-append sequence, at most 16, each
// with the same file id (derived from the data unless options give it). Data
// that fit one symbol give that one symbol, without a sequence header.
ECC200_API std::vector<Symbol> EncodeSequence(std::span<const std::uint8_t> data,
                                              const EncodeOptions& options = {});
// The bytes of text, as they are.
ECC200_API Symbol Encode(std::string_view text, const EncodeOptions& options = {});

// ---------------------------------------------------------------------------
// Text: UTF-8, written in the character set of an ECI.
//
//   ecc200::Symbol s = ecc200::EncodeText("Müller");   // ISO/IEC 8859-1, no ECI
//   options.eci = 20;  ecc200::EncodeText("日本", options);  // Shift JIS, ECI 20

// The bytes of some text in a character set, and the ECI that says which.
struct TextBytes {
  enum class Reason : std::uint8_t {
    Latin1,     // every character is in ISO/IEC 8859-1, the default: no ECI
    NotLatin1,  // some character is not: UTF-8 under ECI 26
    Given,      // the ECI asked for
  };
  std::string bytes{};
  int eci = -1;  // -1: none
  Reason reason = Reason::Latin1;
};

// The character set of an ECI as people name it ("ISO/IEC 8859-7",
// "Shift JIS", "UTF-8"), or nullptr when EncodeText knows none for it:
// ECI 0 to 35 (14 and 19 are not assigned) and 899 (bytes, as they are).
ECC200_API const char* EciCharset(int eci);

// Where UTF-8 text stops being well-formed UTF-8 (its byte offset), or
// std::string_view::npos when it is valid throughout.
ECC200_API std::size_t InvalidUtf8At(std::string_view text);

// UTF-8 text converted for an ECI (-1: ISO/IEC 8859-1 without an ECI when
// every character is in it, else UTF-8 under ECI 26). Throws
// EncoderError(ErrorCode::Charset) for bytes that are not UTF-8 (naming the
// byte), for a character the ECI's set lacks (naming it and its position),
// and for an ECI of no known character set.
ECC200_API TextBytes TextToBytes(std::string_view utf8, int eci = -1);

// Encodes UTF-8 text: converted as TextToBytes does for options.eci, the
// ECI written before the data. features().eci says which ECI was written,
// features().eciChosen whether the encoder chose ECI 26 itself.
ECC200_API Symbol EncodeText(std::string_view utf8, const EncodeOptions& options = {});

// A part of a text with a character set of its own: text in UTF-8, the ECI
// to write it in (-1: as EncodeText chooses; in a segment after the first,
// ECI 3 when ISO/IEC 8859-1 holds it, else 26).
struct TextSegment {
  int eci = -1;
  std::string_view text{};
};

// What EncodeSegments encodes: the segments' bytes one after the other, and
// options with the first segment's ECI and the ECI changes at the borders.
struct SegmentedBytes {
  std::string bytes{};
  EncodeOptions options{};
  std::vector<TextBytes::Reason> reasons{};  // one a segment
};
// Converts the segments (1 to 255, none empty; EncoderError with
// ErrorCode::InvalidOption or ErrorCode::Charset naming the segment).
ECC200_API SegmentedBytes SegmentsToBytes(std::span<const TextSegment> segments,
                                          const EncodeOptions& options = {});
// Encodes text of several character sets in one symbol, each segment opened
// by its ECI; the planner may cross the borders in whatever scheme is
// shortest.
ECC200_API Symbol EncodeSegments(std::span<const TextSegment> segments,
                                 const EncodeOptions& options = {});

// The table entry of the symbol rows x cols, or nullptr.
ECC200_API const TSymbolInfo* FindSymbol(int rows, int cols);

}  // namespace ecc200
