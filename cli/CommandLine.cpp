#include "CommandLine.h"

#include <CLI/App.hpp>
#include <CLI/Config.hpp>
#include <CLI/Formatter.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "ECC200.h"
#include "ToolError.h"

namespace ecc200::cli {
namespace {

constexpr int kMaxModule = RenderLimits::kMaxModule;  // pixels per module, the library's limit
constexpr int kMaxQuiet = RenderLimits::kMaxQuiet;    // modules of quiet zone, the library's
constexpr int kMaxDpi = RenderLimits::kMaxDpi;

// The values of a kind by the library's names for them.
template <typename E, std::size_t N>
std::map<std::string, E> NamesOf(const E (&values)[N], const char* (*name)(E)) {
  std::map<std::string, E> names;
  for (const E value : values) names.emplace(name(value), value);
  return names;
}

const std::map<std::string, Scheme> kSchemeNames = NamesOf(kAllSchemes, SchemeName);
const std::map<std::string, Order144> kOrderNames = NamesOf(kAllOrders144, Order144Name);
const std::map<std::string, Pads> kPadNames = NamesOf(kAllPads, PadsName);

// The library's formats, and the tool's own listing of codewords.
const std::map<std::string, TFormat> kFormatNames = [] {
  std::map<std::string, TFormat> names = {{"codewords", TFormat::Codewords}};
  for (const TFormat f : {TFormat::PNG, TFormat::SVG, TFormat::PBM, TFormat::Text, TFormat::Matrix,
                          TFormat::PDF, TFormat::EPS}) {
    names.emplace(FormatName(LibraryFormat(f)), f);
  }
  return names;
}();

const char* const kFooter = R"(Formats:
  png     1-bit palette image in the two colours, its resolution (pHYs) with --dpi
  svg     one path of dark runs per row (a circle a module with --dots), viewBox
          in modules, size --module px a module, or in mm with --xdim or --dpi
  pdf     one page the size of the symbol and its quiet zone, the runs (or dots)
          in a compressed stream
  eps     Encapsulated PostScript, the bounding box the symbol and its quiet zone
  pbm     black on white bitmap (--fg and --bg do not apply; --reverse does)
  text    Unicode half blocks, two module rows a line; coloured when the
          output is a terminal, where it is also the default
  matrix  one line of 0 and 1 a row, top row first, no quiet zone (turned by
          --rotate; 1 the light modules with --reverse)
  codewords  one line a codeword: number, value, role (data, pad, check) and
          what it stands for ("latch to C40", "C40 'ABC'", "check, block 2")
  Without --format the format comes from the extension of -o (.png .svg .pdf
  .eps .pbm .txt); standard output gets text on a terminal and PNG otherwise.

Printing:
  --xdim 0.4mm (or 0.02in, 15mil) sets the X-dimension, a module's side. PNG and
  PBM make a module a whole number of printer dots at --dpi (300 by default)
  and say so in pHYs; SVG, PDF and EPS draw it exactly, or to whole dots when
  --dpi is given. --info states the X-dimension reached. --dots 0.8 draws every
  module as a round dot of 0.8 modules (direct part marking); --reverse draws
  light modules dark; --rotate turns the symbol clockwise; --bg transparent
  leaves the light modules undrawn; colours take an alpha, #rrggbbaa.

Text: the text argument, standard input and batch lines are UTF-8 text,
  written in ISO/IEC 8859-1 without an ECI when every character is in it, else
  as UTF-8 under ECI 26. --eci N converts the text to ECI N's character set
  (3-18 ISO/IEC 8859, 20 Shift JIS, 21-24 Windows-125x, 25 UTF-16BE, 26 UTF-8,
  27 US-ASCII, 28 Big5, 29 GB 2312, 30 EUC-KR, 31 GBK, 32 GB 18030, 33 UTF-16LE,
  34-35 UTF-32, 899 bytes as they are). --seg N,TEXT adds a segment in ECI N.
  --file and --binary give bytes as they are; --gbk converts to GBK, no ECI.
  --esc reads \0 \E (EOT) \a \b \t \n \v \f \r \e (ESC) \G (GS) \R (RS) \\,
  \xHH \dDDD \oOOO (character 0-255) and \uHHHH \UHHHHHH (a character).

Encodation: auto mixes the schemes of ISO/IEC 16022 for the smallest symbol
  and the fewest codewords; any other writes in that scheme every byte it can
  hold, with ASCII for the rest. The pads after the data are ISO/IEC 16022's:
  129, then each later one randomised for its position. --encodation ascii
  --pads plain gives the window's symbols.

Application features:
  --gs1 takes an element string with its AIs in brackets, (01)09521234543213(17)251231
  or [01]...; each field is checked against GS1's table of AIs, and the symbol
  starts with FNC1. --eci 26 marks UTF-8 text. --append I/N makes symbol I of a
  structured-append sequence of N (give all of them the same --file-id);
  --split spreads data too long for one symbol over up to 16, written as
  NAME-1.png ... NAME-N.png from -o NAME.png. Data that start with [)> RS 05 GS
  (or 06) and end with RS EOT are written with the macro codeword 236 (237).
  --dmre lets --rect take the DMRE rectangles (ISO/IEC 21471) too (without
  --rect or --size it is refused); --size takes them by ROWSxCOLS. --144 compat writes 144x144 in the order ZXing-based
  readers expect.

Batch: each line of FILE (a trailing CR removed) becomes OUTDIR/000001.png,
  000002.png ... by line number, or with --name data OUTDIR/LINE.png (unsafe
  characters as _, cut at 120 bytes, a repeated name as NAME-2.png ...);
  refused lines are listed, then the counts. A batch stopped by a file that
  cannot be written or by a signal then names the lines done and the lines
  not written (to run again).

Numbers are decimal digits only: 08 is 8; 0x10, +8 and 1e1 are refused.

Exit status: 0 done; 1 the data do not fit the symbol, are not UTF-8 or cannot
  be converted to the character set (in a batch: some lines refused); 2 bad
  arguments; 3 a file cannot be read or written; 4 the drawing library of
  explain PNGs (cairo) is missing or failed; 128+N stopped by signal N
  (SIGINT, SIGTERM, SIGHUP), the temporary files removed. An explain PNG
  above 50 megapixels is refused (exit 2, with a --module that fits). An
  output file is written whole or not at all.

Examples:
  ecc200 "Hello, world"                        show the symbol on the terminal
  ecc200 -o hello.png "Hello, world"           PNG, 8 px a module
  ecc200 --gbk --module 4 -o label.svg 中文    GBK bytes, as the window encodes them
  ecc200 --xdim 0.4mm --dpi 300 -o l.png A1    a label for a 300 dpi printer
  ecc200 --xdim 0.5mm -o art.pdf "LOT 42"      a PDF for artwork, 0.5 mm a module
  ecc200 --size 16x48 --format matrix ABC      a forced rectangle as 0/1 rows
  ecc200 --batch serials.txt --outdir labels   one PNG per line
  ecc200 --eci 20 日本                         Shift JIS under ECI 20
  ecc200 Müller --seg 20,日本                  Latin-1, then Shift JIS
  ecc200 --esc '[)>\R06\G17V123\R\E'           an ISO/IEC 15434 message)";

// Help lines that show an option's value name and nothing of its checks,
// defaults or exclusions (the descriptions say what matters).
class THelpFormatter : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* opt) const override {
    if (opt->get_type_size() == 0) return {};
    const std::string type = opt->get_type_name();
    return " " + type.substr(0, type.find(':'));
  }
};

// CLI11's checked transformer from names to an enum, with a message that
// lists the names (its own prints the enum's values).
template <class Enum>
CLI::Validator NamedValues(const std::map<std::string, Enum>& names) {
  std::string list;
  for (const auto& entry : names) list += (list.empty() ? "" : ",") + entry.first;
  CLI::Validator checked = CLI::CheckedTransformer(names, CLI::ignore_case);
  return CLI::Validator(
      [checked, list](std::string& value) mutable {
        const std::string given = value;
        return checked(value).empty() ? std::string() : given + " not in {" + list + "}";
      },
      "");
}

// Numbers are decimal digits only: no sign, no 0x or 0b prefix, no
// exponent; leading zeros are allowed (08 is 8). Passes on the value
// written without them, for CLI11 to convert.
CLI::Validator DecimalIn(int first, int last) {
  return CLI::Validator(
      [first, last](std::string& value) {
        const auto digit = [](unsigned char c) { return std::isdigit(c) != 0; };
        const std::size_t start = std::min(value.find_first_not_of('0'), value.size() - 1);
        const bool digits = !value.empty() && std::all_of(value.begin(), value.end(), digit);
        long number = -1;
        if (digits && value.size() - start <= 9) {
          std::from_chars(value.data() + start, value.data() + value.size(), number);
        }
        if (number < first || number > last) {
          return value + " is not a decimal number from " + std::to_string(first) + " to " +
                 std::to_string(last);
        }
        value = std::to_string(number);
        return std::string();
      },
      "");
}

bool AllDigits(const std::string& s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A decimal number of at most a few digits, or -1.
int SmallNumber(const std::string& s) {
  int value = -1;
  if (!AllDigits(s) || s.size() > 4) return -1;
  std::from_chars(s.data(), s.data() + s.size(), value);
  return value;
}

}  // namespace

const TSymbolInfo& ParseSize(const std::string& text) {
  if (AllDigits(text)) {
    const int no = SmallNumber(text);
    if (no < 1 || no > kSymbolCount) {
      throw ToolError(kExitUsage, "--size " + text + ": symbol numbers run from 1 to 30");
    }
    return SymbolTable[static_cast<std::size_t>(no)];
  }
  const auto x = text.find_first_of("xX");
  const int rows = x == std::string::npos ? -1 : SmallNumber(text.substr(0, x));
  const int cols = x == std::string::npos ? -1 : SmallNumber(text.substr(x + 1));
  if (rows < 0 || cols < 0) {
    throw ToolError(kExitUsage, "--size " + text +
                                    ": expected a symbol number 1 to 30 or ROWSxCOLS such as 8x18");
  }
  if (const TSymbolInfo* info = FindSymbol(rows, cols)) return *info;
  throw ToolError(kExitUsage, "--size " + text + ": no ECC200 symbol has " + std::to_string(rows) +
                                  " rows and " + std::to_string(cols) + " columns");
}

namespace {

// "A<sep>B" as two small numbers, or nothing.
std::optional<std::pair<int, int>> NumberPair(const std::string& text, char separator) {
  const auto at = text.find(separator);
  if (at == std::string::npos) return std::nullopt;
  const int a = SmallNumber(text.substr(0, at));
  const int b = SmallNumber(text.substr(at + 1));
  if (a < 0 || b < 0) return std::nullopt;
  return std::pair{a, b};
}

}  // namespace

std::pair<int, int> ParseAppend(const std::string& text) {
  const auto pair = NumberPair(text, '/');
  if (!pair || pair->second < 2 || pair->second > 16 || pair->first < 1 ||
      pair->first > pair->second) {
    throw ToolError(kExitUsage, "--append " + text +
                                    ": expected I/N, symbol I of a sequence of N, 2 <= N <= 16");
  }
  return *pair;
}

std::pair<int, int> ParseFileId(const std::string& text) {
  const auto pair = NumberPair(text, ',');
  if (!pair || pair->first < 1 || pair->first > 254 || pair->second < 1 || pair->second > 254) {
    throw ToolError(kExitUsage, "--file-id " + text + ": expected A,B, each from 1 to 254");
  }
  return *pair;
}

Colour ParseColour(const std::string& option, const std::string& text) {
  try {
    return ecc200::ParseColour(text, option);
  } catch (const EncoderError& e) {
    throw ToolError(kExitUsage, e.what());
  }
}

double ParseLength(const std::string& option, const std::string& text) {
  static const std::pair<const char*, double> kUnits[] = {
      {"mm", 1.0}, {"in", 25.4}, {"mil", 0.0254}, {"", 1.0}};
  for (const auto& [unit, mm] : kUnits) {
    const std::size_t n = std::char_traits<char>::length(unit);
    if (text.size() <= n || text.compare(text.size() - n, n, unit) != 0) continue;
    const std::string number = text.substr(0, text.size() - n);
    double value = 0;
    // Plain decimals, as the other numbers: no exponent, no inf or nan.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                              std::chars_format::fixed);
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
      break;
    // The library checks the range (CheckStyle), named as the tool names
    // it; its 0 is "none", which a length given is not.
    if (value == 0) throw ToolError(kExitUsage, option + " " + text + ": a length above 0");
    return value * mm;
  }
  throw ToolError(kExitUsage,
                  option + " " + text + ": expected a length such as 0.5mm, 0.02in or 20mil");
}

Format LibraryFormat(TFormat format) {
  switch (format) {
    case TFormat::PNG:
      return Format::PNG;
    case TFormat::SVG:
      return Format::SVG;
    case TFormat::PDF:
      return Format::PDF;
    case TFormat::EPS:
      return Format::EPS;
    case TFormat::PBM:
      return Format::PBM;
    case TFormat::Text:
      return Format::Text;
    case TFormat::Matrix:
    case TFormat::Codewords:
      break;
  }
  return Format::Matrix;
}

std::optional<TFormat> FormatOfPath(const std::string& path) {
  const auto dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (ext == "png") return TFormat::PNG;
  if (ext == "svg") return TFormat::SVG;
  if (ext == "pbm") return TFormat::PBM;
  if (ext == "pdf") return TFormat::PDF;
  if (ext == "eps") return TFormat::EPS;
  if (ext == "txt") return TFormat::Text;
  return std::nullopt;
}

const char* FormatExtension(TFormat format) {
  switch (format) {
    case TFormat::PNG:
      return ".png";
    case TFormat::SVG:
      return ".svg";
    case TFormat::PBM:
      return ".pbm";
    case TFormat::PDF:
      return ".pdf";
    case TFormat::EPS:
      return ".eps";
    case TFormat::Text:
    case TFormat::Matrix:
    case TFormat::Codewords:
      return ".txt";
  }
  return "";
}

namespace {

// The drawing options, checked by the library once for all symbols: a
// size below one dot a module, a colour EPS cannot draw. The options the
// library names become the tool's (--xdim, --dpi, ...).
void CheckStyle(const TOptions& o) {
  if (o.explain || o.format == TFormat::Codewords) return;
  TStyle style = o.style;
  style.format = LibraryFormat(o.format.value_or(TFormat::PNG));
  try {
    Measure(10, 10, style);
  } catch (const EncoderError& e) {
    std::string message = e.what();
    for (const char* name :
         {"xdim ", "dpi ", "module ", "quiet ", "rotate ", "dots ", "fg ", "bg "}) {
      if (message.rfind(name, 0) == 0) message = "--" + message;
    }
    throw ToolError(kExitUsage, message);
  }
}

// --dots takes a fraction or nothing: "--dots" before anything that is not
// a number becomes "--dots=0.8", so that the text after it stays the text.
std::vector<const char*> WithDotsDefault(int argc, const char* const* argv) {
  std::vector<const char*> args(argv, argv + argc);
  static const std::string kDefault = "--dots=0.8";  // zint's --dotty draws 0.8 too
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string arg = args[i];
    if (arg == "--") break;
    if (arg != "--dots") continue;
    const char* next = i + 1 < args.size() ? args[i + 1] : nullptr;
    char* end = nullptr;
    if (next != nullptr && *next != '\0') std::strtod(next, &end);
    if (next == nullptr || end == nullptr || *end != '\0') {
      args[i] = kDefault.c_str();
    }
  }
  return args;
}

}  // namespace

std::optional<TOptions> ParseCommandLine(int argc, const char* const* argv) {
  TOptions o;
  std::string text, file, size, output, format, fg, bg, batch, xdim, dots;
  const std::vector<const char*> args = WithDotsDefault(argc, argv);

  CLI::App app{"Writes a Data Matrix (ECC200) symbol of TEXT, of standard input or of a file.",
               "ecc200"};
  app.footer(kFooter);
  app.set_version_flag("--version", std::string("ecc200 ") + ECC200_VERSION);
  auto formatter = std::make_shared<THelpFormatter>();
  formatter->column_width(20);
  app.formatter(formatter);

  auto* textOpt = app.add_option("text", text,
                                 "The text to encode, UTF-8; - or none reads standard input "
                                 "(put -- before a text that starts with -)");
  auto* fileOpt =
      app.add_option("--file", file, "Encode the bytes of this file")->type_name("PATH");
  auto* gbkOpt = app.add_flag("--gbk", o.gbk,
                              "Convert UTF-8 text to GBK first (as the window encodes Chinese)");
  auto* binaryOpt = app.add_flag("--binary", o.binary,
                                 "The text or standard input are bytes: encode them as they are");
  app.add_flag("--esc", o.esc,
               "Read escape sequences in the text: \\n \\r \\G \\R \\E \\xHH \\uHHHH ... "
               "(see below)");
  std::vector<std::string> segs;
  auto* segOpt = app.add_option("--seg", segs,
                                "A text segment in the character set of ECI N, after the main "
                                "data (up to 10; repeat the option)")
                     ->type_name("N,TEXT")
                     ->expected(1)
                     ->take_all();
  std::string name = "number";
  auto* nameOpt = app.add_option("--name", name,
                                 "Batch file names: number (the line number, default) or data "
                                 "(the line itself)")
                      ->type_name("HOW")
                      ->check(CLI::IsMember({"number", "data"}));
  auto* sizeOpt =
      app.add_option("--size", size,
                     "Symbol number 1 to 30, or ROWSxCOLS (10x10 ... 144x144, 8x18 ... 16x48)")
          ->type_name("N|RxC");
  app.add_option("--encodation", o.encode.scheme,
                 "auto (default), ascii, c40, text, x12, edifact or base256")
      ->type_name("SCHEME")
      ->transform(NamedValues(kSchemeNames));
  bool rect = false;
  auto* rectOpt =
      app.add_flag("--rect", rect, "Choose the smallest rectangle instead of the smallest square");
  auto* dmreOpt =
      app.add_flag("--dmre", o.encode.dmre,
                   "Let --rect choose the DMRE rectangles too (needs --rect or --size)");
  app.add_option("--144", o.encode.order144,
                 "Order of the check codewords of 144x144: iso (default) or compat")
      ->type_name("ORDER")
      ->transform(NamedValues(kOrderNames));
  app.add_option("--pads", o.encode.pads,
                 "Pads after the data: iso (default; 129, then randomised by position) or "
                 "plain (129 every one)")
      ->type_name("PADS")
      ->transform(NamedValues(kPadNames));
  auto* gs1Opt =
      app.add_flag("--gs1", o.encode.gs1, "The data are a GS1 element string: (AI)data(AI)data...");
  app.add_flag("--gs-separator", o.encode.gsSeparator,
               "Between GS1 fields, write GS (29) instead of FNC1")
      ->needs(gs1Opt);
  app.add_option("--eci", o.encode.eci, "Extended Channel Interpretation, 0 to 999999 (26: UTF-8)")
      ->type_name("N")
      ->transform(DecimalIn(0, 999999));
  auto* initOpt = app.add_flag("--reader-init", o.encode.readerInit,
                               "Reader programming: the symbol programs the reader");
  std::string append, fileId;
  auto* appendOpt =
      app.add_option("--append", append, "Symbol I of a structured-append sequence of N")
          ->type_name("I/N");
  auto* fileIdOpt =
      app.add_option("--file-id", fileId,
                     "File id of the sequence, A,B each 1 to 254 (default: from the data)")
          ->type_name("A,B");
  auto* splitOpt =
      app.add_flag("--split", o.split, "Spread data too long for one symbol over up to 16 symbols");
  auto* outputOpt =
      app.add_option("-o,--output", output, "Output file; - for standard output (default)")
          ->type_name("FILE");
  auto* formatOpt =
      app.add_option("--format", format, "png, svg, pdf, eps, pbm, text, matrix or codewords")
          ->type_name("FORMAT")
          ->check(CLI::IsMember(kFormatNames));
  app.add_option("--module", o.style.module,
                 "Pixels per module, 1 to " + std::to_string(kMaxModule) + " (default 8)")
      ->type_name("PX")
      ->transform(DecimalIn(1, kMaxModule));
  app.add_option("--quiet", o.style.quiet,
                 "Light modules around the symbol, 0 to " + std::to_string(kMaxQuiet) +
                     " (default 2; the standard asks for 1 or more)")
      ->type_name("N")
      ->transform(DecimalIn(0, kMaxQuiet));
  app.add_option("--fg", fg, "Colour of dark modules, #rrggbb or #rrggbbaa (default #000000)")
      ->type_name("COLOUR");
  app.add_option("--bg", bg,
                 "Colour of light modules and the quiet zone, #rrggbb, #rrggbbaa or transparent "
                 "(default #ffffff)")
      ->type_name("COLOUR");
  auto* xdimOpt =
      app.add_option("--xdim", xdim,
                     "X-dimension (a module's side), e.g. 0.4mm, 0.02in or 15mil; PNG and PBM "
                     "round it to whole dots at --dpi")
          ->type_name("LENGTH");
  app.add_option("--dpi", o.style.dpi,
                 "Printer resolution, dots per inch (with --xdim 300 unless given); PNG records it")
      ->type_name("N")
      ->transform(DecimalIn(1, kMaxDpi));
  app.add_option("--rotate", o.style.rotate, "Turn the symbol 0, 90, 180 or 270 degrees clockwise")
      ->type_name("DEG")
      ->transform(DecimalIn(0, 270))
      ->check(CLI::IsMember({0, 90, 180, 270}));
  app.add_flag(
      "--reverse", o.style.reverse,
      "Light on dark: dark modules in the --bg colour, light ones and the quiet zone in --fg");
  auto* dotsOpt = app.add_option("--dots", dots,
                                 "Draw every module as a round dot, FRACTION of a module across "
                                 "(default 0.8)")
                      ->type_name("[FRACTION]");
  auto* infoOpt =
      app.add_flag("--info", o.info, "Describe the chosen symbol instead of drawing it");
  auto* explainOpt =
      app.add_flag("--explain", o.explain,
                   "Draw a picture that explains every codeword: SVG, or PNG when -o ends in .png");
  auto* batchOpt =
      app.add_option("--batch", batch,
                     "Encode each line of FILE (- for standard input) into its own file")
          ->type_name("FILE");
  auto* outdirOpt = app.add_option("--outdir", o.outdir,
                                   "Directory for the files of --batch (created if missing)")
                        ->type_name("DIR");

  textOpt->excludes(fileOpt);
  binaryOpt->excludes(gbkOpt)->excludes(segOpt);
  segOpt->excludes(gbkOpt)->excludes(fileOpt);
  nameOpt->needs(batchOpt);
  initOpt->excludes(gs1Opt)->excludes(appendOpt)->excludes(splitOpt);
  appendOpt->excludes(splitOpt);
  splitOpt->excludes(gs1Opt);
  rectOpt->excludes(sizeOpt);
  infoOpt->excludes(outputOpt)->excludes(batchOpt);
  explainOpt->excludes(infoOpt)->excludes(batchOpt);
  batchOpt->excludes(textOpt)->excludes(fileOpt)->excludes(outputOpt)->excludes(segOpt)->needs(
      outdirOpt);
  outdirOpt->needs(batchOpt);

  try {
    app.parse(static_cast<int>(args.size()), args.data());
  } catch (const CLI::Success& e) {
    app.exit(e);
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    throw ToolError(kExitUsage, std::string(e.what()) + " (see ecc200 --help)");
  }

  if (textOpt->count() > 0 && text != "-") o.text = text;
  constexpr std::size_t kMaxSegments = 10;
  if (segs.size() > kMaxSegments) {
    throw ToolError(kExitUsage, "--seg: " + std::to_string(segs.size()) + " segments, at most " +
                                    std::to_string(kMaxSegments));
  }
  for (const std::string& seg : segs) {
    const auto comma = seg.find(',');
    const std::string number = seg.substr(0, comma);
    const bool ok = comma != std::string::npos && AllDigits(number) && number.size() <= 6;
    if (!ok) {
      throw ToolError(kExitUsage, "--seg " + seg + ": expected N,TEXT with an ECI N 0 to 999999");
    }
    o.segments.emplace_back(std::stoi(number), seg.substr(comma + 1));
  }
  // With segments, the main data are the text argument or an explicit "-".
  o.mainData = o.segments.empty() || textOpt->count() > 0;
  o.nameFromData = name == "data";
  if (fileOpt->count() > 0) o.file = file;
  if (batchOpt->count() > 0) o.batch = batch;
  o.encode.shape = rect ? Shape::Rectangle : Shape::Square;
  // Squares have no DMRE sizes: without --rect or a forced size the flag
  // would change nothing.
  if (dmreOpt->count() > 0 && !rect && sizeOpt->count() == 0) {
    throw ToolError(kExitUsage,
                    "--dmre needs --rect (to let the smallest rectangle be a DMRE one) or "
                    "--size ROWSxCOLS (see ecc200 --help)");
  }
  if (sizeOpt->count() > 0) {
    const TSymbolInfo& info = ParseSize(size);
    o.encode.rows = info.rows;
    o.encode.cols = info.cols;
  }
  if (appendOpt->count() > 0) {
    std::tie(o.encode.append.index, o.encode.append.count) = ParseAppend(append);
  }
  if (fileIdOpt->count() > 0) {
    if (appendOpt->count() == 0 && splitOpt->count() == 0) {
      throw ToolError(kExitUsage, "--file-id requires --append or --split (see ecc200 --help)");
    }
    std::tie(o.encode.append.fileId1, o.encode.append.fileId2) = ParseFileId(fileId);
  }
  if (!fg.empty()) o.style.fg = ParseColour("--fg", fg);
  if (!bg.empty()) o.style.bg = ParseColour("--bg", bg);
  if (xdimOpt->count() > 0) o.style.xdim = ParseLength("--xdim", xdim);
  if (dotsOpt->count() > 0) {
    char* end = nullptr;
    o.style.dots = std::strtod(dots.c_str(), &end);
    if (dots.empty() || *end != '\0' || !(o.style.dots > 0)) {
      throw ToolError(kExitUsage, "--dots " + dots +
                                      ": expected the diameter of a dot as a fraction of the "
                                      "module, above 0 and at most 1 (such as 0.8)");
    }
  }
  if (o.style.fg == o.style.bg || (o.style.fg.a == 0 && o.style.bg.a == 0)) {
    throw ToolError(kExitUsage, "--fg and --bg are the same colour: the symbol would be invisible");
  }
  if (outputOpt->count() > 0) o.output = output;
  if (formatOpt->count() > 0) {
    o.format = kFormatNames.at(format);
  } else if (o.explain) {
    o.format = FormatOfPath(o.output).value_or(TFormat::SVG);
  } else if (o.output != "-") {
    o.format = FormatOfPath(o.output);
    if (!o.format) {
      throw ToolError(kExitUsage,
                      "-o " + o.output +
                          ": unknown extension (use .png, .svg, .pdf, .eps, .pbm or .txt, or give "
                          "--format)");
    }
  }
  if (o.explain && o.format != TFormat::SVG && o.format != TFormat::PNG) {
    throw ToolError(kExitUsage, "--explain draws SVG or PNG (see ecc200 --help)");
  }
  CheckStyle(o);
  return o;
}

}  // namespace ecc200::cli
