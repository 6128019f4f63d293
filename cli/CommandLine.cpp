#include "CommandLine.h"

#include <CLI/App.hpp>
#include <CLI/Config.hpp>
#include <CLI/Formatter.hpp>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ECC200.h"
#include "Help.h"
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

// Numbers are decimal digits only (ParseDecimal). Passes on the value
// written without leading zeros, for CLI11 to convert.
CLI::Validator DecimalIn(int first, int last) {
  return CLI::Validator(
      [first, last](std::string& value) {
        const std::optional<long> number = ParseDecimal(value, first, last);
        if (!number) {
          return value + " is not a decimal number from " + std::to_string(first) + " to " +
                 std::to_string(last);
        }
        value = std::to_string(*number);
        return std::string();
      },
      "");
}

}  // namespace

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
  app.footer(kHelpFooter);
  app.set_version_flag("--version", std::string("ecc200 ") + ECC200_VERSION);
  app.formatter(HelpFormatter());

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
  for (const std::string& seg : segs) o.segments.push_back(ParseSegment(seg));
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
  if (dotsOpt->count() > 0) o.style.dots = ParseDots(dots);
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
