// SPDX-License-Identifier: Apache-2.0
#include "CommandLine.h"

#include <CLI/App.hpp>
#include <CLI/Config.hpp>
#include <CLI/Formatter.hpp>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "ECC200.h"
#include "Help.h"
#include "ToolError.h"

namespace ecc200::cli {
namespace {

constexpr int kMaxModule = RenderLimits::kMaxModule;  // pixels per module, the library's limit
constexpr int kMaxQuiet = RenderLimits::kMaxQuiet;    // modules of quiet zone, the library's

// The library's formats, and the tool's own listing of codewords.
const std::map<std::string, TFormat> kFormatNames = [] {
  std::map<std::string, TFormat> names = {{"codewords", TFormat::Codewords}};
  for (const TFormat f : {TFormat::PNG, TFormat::SVG, TFormat::PBM, TFormat::Text, TFormat::Matrix,
                          TFormat::PDF, TFormat::EPS}) {
    names.emplace(FormatName(LibraryFormat(f)), f);
  }
  return names;
}();

// The tool's options that are the library's: the value of each goes to
// SetOption under the library's name (a flag's as `value`), in this order,
// and the library reads and checks it.
// The names of schemes, orders and pads are the library's in any case.
struct TLibraryOption {
  const char* flag;
  const char* name;
  bool render;        // RenderOptions, else EncodeOptions
  const char* value;  // a flag's value; null for an option that takes one
  bool anyCase = false;
};
constexpr TLibraryOption kLibraryOptions[] = {
    {"--encodation", "scheme", false, nullptr, true},
    {"--rect", "shape", false, "rectangle"},
    {"--shape", "shape", false, nullptr, true},  // after --rect: the shape asked for, checked
    {"--dmre", "dmre", false, "true"},
    {"--144", "order144", false, nullptr, true},
    {"--pads", "pads", false, nullptr, true},
    {"--gs1", "gs1", false, "true"},
    {"--gs-separator", "gs_separator", false, "true"},
    {"--digital-link", "digital_link", false, "true"},
    {"--eci", "eci", false, nullptr},
    {"--reader-init", "reader_init", false, "true"},
    {"--append", "append", false, nullptr},
    {"--file-id", "file_id", false, nullptr},
    {"--size", "size", false, nullptr},
    {"--module", "module", true, nullptr},
    {"--quiet", "quiet", true, nullptr},
    {"--fg", "fg", true, nullptr},
    {"--bg", "bg", true, nullptr},
    {"--xdim", "xdim", true, nullptr},
    {"--dpi", "dpi", true, nullptr},
    {"--rotate", "rotate", true, nullptr},
    {"--reverse", "reverse", true, "true"},
    {"--dots", "dots", true, nullptr},
    {"--xdim-round", "xdim_round", true, nullptr},
    {"--cmyk", "cmyk", true, "true"},
    {"--hri", "hri", true, "below"},
    {"--hri-place", "hri", true, nullptr},  // after --hri: the place asked for
    {"--font", "font", true, nullptr},
    {"--font-size", "font_size", true, nullptr},
    {"--label", "label", true, nullptr},
    {"--label-margin", "label_margin", true, nullptr},
    // One application, read by both: the encoder checks the AIs, the
    // renderer the X-dimension.
    {"--profile", "profile", false, nullptr},
    {"--profile", "profile", true, nullptr},
};

}  // namespace

// A library message that starts with one of its options' names, with the
// tool's flag instead: "module 0: ..." is "--module 0: ...". The flag that
// took the text is named, not one that gives the tool's own value
// ("shape" is --shape, not --rect); a flag that alone sets its option
// (--cmyk) is named too.
std::string ToolMessage(std::string message) {
  const auto takesText = [](const char* name) {
    return std::any_of(std::begin(kLibraryOptions), std::end(kLibraryOptions),
                       [&](const TLibraryOption& o) {
                         return o.value == nullptr && std::string_view(o.name) == name;
                       });
  };
  for (const TLibraryOption& option : kLibraryOptions) {
    if (option.value != nullptr && takesText(option.name)) continue;
    const std::string name = option.name;
    if (message.size() > name.size() && message.compare(0, name.size(), name) == 0 &&
        (message[name.size()] == ' ' || message[name.size()] == ':')) {
      return option.flag + message.substr(name.size());
    }
  }
  return message;
}

namespace {

// A sheet's message as the tool's: the option it starts with as its flag
// ("crop_marks: ..." is "--crop-marks: ...").
std::string SheetMessage(std::string message) {
  for (const char* name : {"sheet", "label", "rows", "cols", "margin", "gap", "crop_marks"}) {
    const std::string_view n = name;
    if (message.size() > n.size() && message.compare(0, n.size(), n) == 0 &&
        (message[n.size()] == ' ' || message[n.size()] == ':')) {
      std::string flag = "--" + std::string(n);
      std::replace(flag.begin(), flag.end(), '_', '-');
      return flag + message.substr(n.size());
    }
  }
  return message;
}

}  // namespace

namespace {

// The drawing options, checked by the library once for all symbols: a
// size below one dot a module, the same colour twice, a colour EPS cannot
// draw.
void CheckStyle(const TOptions& o) {
  if (o.explain || o.format == TFormat::Codewords) return;
  TStyle style = o.style;
  style.format = LibraryFormat(o.format.value_or(TFormat::PNG));
  try {
    Measure(10, 10, style);
  } catch (const EncoderError& e) {
    throw ToolError(kExitUsage, ToolMessage(e.what()));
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
  std::string text, file, output, format, batch;
  // The values of the library's options, by flag (kLibraryOptions).
  std::map<std::string, std::string> values;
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
      app.add_option("--size", values["--size"],
                     "Symbol number 1 to 30, or ROWSxCOLS (10x10 ... 144x144, 8x18 ... 16x48)")
          ->type_name("N|RxC");
  app.add_option("--encodation", values["--encodation"],
                 "auto (default), ascii, c40, text, x12, edifact or base256")
      ->type_name("SCHEME");
  auto* shapeOpt =
      app.add_option("--shape", values["--shape"],
                     "The smallest symbol of this shape: square (default), rectangle or any "
                     "(the smallest area of either)")
          ->type_name("SHAPE");
  auto* rectOpt = app.add_flag("--rect")->description(
      "Choose the smallest rectangle instead of the smallest square (--shape rectangle)");
  auto* dmreOpt = app.add_flag("--dmre")->description(
      "Let --rect or --shape any choose the DMRE rectangles too (needs one of them or --size)");
  app.add_option("--144", values["--144"],
                 "Order of the check codewords of 144x144: iso (default) or compat")
      ->type_name("ORDER");
  app.add_option("--pads", values["--pads"],
                 "Pads after the data: iso (default; 129, then randomised by position) or "
                 "plain (129 every one)")
      ->type_name("PADS");
  auto* gs1Opt =
      app.add_flag("--gs1")->description("The data are a GS1 element string: (AI)data(AI)data...");
  app.add_flag("--gs-separator")
      ->description("Between GS1 fields, write GS (29) instead of FNC1")
      ->needs(gs1Opt);
  auto* dlOpt = app.add_flag("--digital-link")
                    ->description(
                        "The data are a GS1 Digital Link URI, https://id.gs1.org/01/...: "
                        "checked against GS1's table of AIs, written as plain data");
  auto* toEsOpt = app.add_flag("--to-element-string")
                      ->description(
                          "Print the GS1 element string of a GS1 Digital Link URI "
                          "instead of a symbol");
  auto* toDlOpt = app.add_flag("--to-digital-link")
                      ->description(
                          "Print the GS1 Digital Link URI of a GS1 element string "
                          "instead of a symbol");
  app.add_option("--domain", o.domain,
                 "The start of the URI of --to-digital-link (default "
                 "https://id.gs1.org)")
      ->type_name("URL")
      ->needs(toDlOpt);
  app.add_option("--eci", values["--eci"],
                 "Extended Channel Interpretation, 0 to 999999 (26: UTF-8)")
      ->type_name("N");
  auto* initOpt = app.add_flag("--reader-init")
                      ->description("Reader programming: the symbol programs the reader");
  auto* appendOpt = app.add_option("--append", values["--append"],
                                   "Symbol I of a structured-append sequence of N")
                        ->type_name("I/N");
  auto* fileIdOpt =
      app.add_option("--file-id", values["--file-id"],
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
  app.add_option("--module", values["--module"],
                 "Pixels per module, 1 to " + std::to_string(kMaxModule) + " (default 8)")
      ->type_name("PX");
  app.add_option("--quiet", values["--quiet"],
                 "Light modules around the symbol, 0 to " + std::to_string(kMaxQuiet) +
                     " (default 2; the standard asks for 1 or more)")
      ->type_name("N");
  app.add_option("--fg", values["--fg"],
                 "Colour of dark modules, #rrggbb or #rrggbbaa (default #000000)")
      ->type_name("COLOUR");
  app.add_option("--bg", values["--bg"],
                 "Colour of light modules and the quiet zone, #rrggbb, #rrggbbaa or transparent "
                 "(default #ffffff)")
      ->type_name("COLOUR");

  app.add_option("--xdim", values["--xdim"],
                 "X-dimension (a module's side), e.g. 0.4mm, 0.02in or 15mil; PNG and PBM "
                 "round it to whole dots at --dpi")
      ->type_name("LENGTH");
  app.add_option("--dpi", values["--dpi"],
                 "Printer resolution, dots per inch (with --xdim 300 unless given); PNG records it")
      ->type_name("N");
  app.add_option("--xdim-round", values["--xdim-round"],
                 "How --xdim becomes whole dots: nearest (default), up (never below it) or "
                 "down (never above it)")
      ->type_name("HOW");
  app.add_flag("--cmyk")->description(
      "PDF and EPS in CMYK: dark modules 100% K, light 0% (black on white only)");
  app.add_option("--profile", values["--profile"],
                 "A GS1 application: its table's X-dimensions (its target without --xdim) and "
                 "the AIs it needs; --profile list names them")
      ->type_name("NAME");
  app.add_option("--rotate", values["--rotate"],
                 "Turn the symbol 0, 90, 180 or 270 degrees clockwise")
      ->type_name("DEG");
  app.add_flag("--reverse")
      ->description(
          "Light on dark: dark modules in the --bg colour, light ones and the quiet zone in --fg");
  app.add_option("--dots", values["--dots"],
                 "Draw every module as a round dot, FRACTION of a module across "
                 "(default 0.8)")
      ->type_name("[FRACTION]");
  app.add_flag("--hri")->description(
      "Print the data human-readable below the symbol (GS1 data as (01) 09506000134352 ...)");
  app.add_option("--hri-place", values["--hri-place"],
                 "Where --hri prints: below (default), above or right of the symbol; "
                 "implies --hri")
      ->type_name("PLACE");
  std::vector<std::string> captions;
  app.add_option("--caption", captions, "A line of text above the human-readable data (repeatable)")
      ->type_name("TEXT");
  app.add_option("--font", values["--font"],
                 "A TrueType or OpenType file to set the text in (default: OCR-B, built in)")
      ->type_name("FILE");
  app.add_option("--font-size", values["--font-size"],
                 "Size of the text in points (8, 8pt) or as a length (3mm); default 20 x "
                 "the X-dimension in mm, at least 6 pt")
      ->type_name("SIZE");
  app.add_option("--label", values["--label"],
                 "Fit the symbol and its text into a label of this size, e.g. 40x20mm, "
                 "or say what size they need; with --sheet, the size of its labels")
      ->type_name("WxH");
  app.add_option("--label-margin", values["--label-margin"],
                 "Margin inside the --label (default 1.5mm)")
      ->type_name("LENGTH");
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
  std::map<std::string, std::string> sheetValues;
  auto* sheetOpt =
      app.add_option("--sheet", sheetValues["sheet"],
                     "Labels in one PDF: a4, letter, roll (one label a page), a stock (L7160, "
                     "L7163, L7651, 5160, 5163) or the page's size WxH")
          ->type_name("SHEET");
  // --label (above) is the size of a sheet's labels too.
  std::vector<CLI::Option*> layoutOpts = {
      app.add_option("--rows", sheetValues["rows"], "Labels down a page (default: as many as fit)")
          ->type_name("N"),
      app.add_option("--cols", sheetValues["cols"],
                     "Labels across a page (default: as many as fit)")
          ->type_name("N"),
      app.add_option("--margin", sheetValues["margin"],
                     "Page margin, one length or LEFTxTOP (default 0)")
          ->type_name("LENGTH"),
      app.add_option("--gap", sheetValues["gap"],
                     "Space between labels, one length or ACROSSxDOWN (default 0)")
          ->type_name("LENGTH"),
      app.add_flag("--crop-marks")->description("Thin cut lines outside each label's corners"),
  };
  for (CLI::Option* opt : layoutOpts) opt->needs(sheetOpt);

  textOpt->excludes(fileOpt);
  binaryOpt->excludes(gbkOpt)->excludes(segOpt);
  segOpt->excludes(gbkOpt)->excludes(fileOpt);
  nameOpt->needs(batchOpt);
  initOpt->excludes(gs1Opt)->excludes(appendOpt)->excludes(splitOpt);
  appendOpt->excludes(splitOpt);
  splitOpt->excludes(gs1Opt)->excludes(dlOpt);
  dlOpt->excludes(gs1Opt);
  for (CLI::Option* convert : {toEsOpt, toDlOpt}) {
    convert->excludes(batchOpt)
        ->excludes(infoOpt)
        ->excludes(explainOpt)
        ->excludes(splitOpt)
        ->excludes(segOpt)
        ->excludes(formatOpt)
        ->excludes(gbkOpt)
        ->excludes(gs1Opt)
        ->excludes(dlOpt);
  }
  toEsOpt->excludes(toDlOpt);
  rectOpt->excludes(sizeOpt);
  shapeOpt->excludes(sizeOpt);
  infoOpt->excludes(outputOpt)->excludes(batchOpt);
  explainOpt->excludes(infoOpt)->excludes(batchOpt);
  batchOpt->excludes(textOpt)->excludes(fileOpt)->excludes(segOpt);
  outdirOpt->needs(batchOpt)->excludes(sheetOpt);
  sheetOpt->excludes(infoOpt)->excludes(explainOpt)->excludes(splitOpt);

  try {
    app.parse(static_cast<int>(args.size()), args.data());
  } catch (const CLI::Success& e) {
    app.exit(e);
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    throw ToolError(kExitUsage, std::string(e.what()) + " (see ecc200 --help)");
  }

  if (values["--profile"] == "list") {
    std::fputs(ProfileListing().c_str(), stdout);
    return std::nullopt;
  }
  if (textOpt->count() > 0 && text != "-") o.text = text;
  if (toEsOpt->count() > 0) o.convert = TConvert::ToElementString;
  if (toDlOpt->count() > 0) o.convert = TConvert::ToDigitalLink;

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
  // A batch writes files into --outdir, or with --sheet one PDF to -o.
  if (o.batch && sheetOpt->count() == 0) {
    if (outputOpt->count() > 0)
      throw ToolError(kExitUsage,
                      "--batch writes its files into --outdir; -o only with --sheet (see ecc200 "
                      "--help)");
    if (outdirOpt->count() == 0)
      throw ToolError(kExitUsage,
                      "--batch requires --outdir (or --sheet and -o FILE.pdf; see ecc200 --help)");
  }
  if (sheetOpt->count() > 0) {
    if (o.batch && outputOpt->count() == 0)
      throw ToolError(kExitUsage, "--batch with --sheet writes one PDF: give -o FILE.pdf");
    SheetOptions sheet;
    // The stock or page first, then what changes it.
    for (const char* name : {"sheet", "label", "rows", "cols", "margin", "gap"}) {
      if (app.get_option(std::string("--") + name)->count() == 0) continue;
      try {
        SetSheetOption(sheet, name,
                       std::string_view(name) == "label" ? values["--label"] : sheetValues[name]);
      } catch (const EncoderError& e) {
        throw ToolError(kExitUsage, SheetMessage(e.what()));
      }
    }
    sheet.cropMarks = app.get_option("--crop-marks")->count() > 0;
    try {
      LayOutSheet(sheet);
    } catch (const EncoderError& e) {
      throw ToolError(kExitUsage, SheetMessage(e.what()));
    }
    o.sheet = sheet;
  }
  if (fileIdOpt->count() > 0 && appendOpt->count() == 0 && splitOpt->count() == 0) {
    throw ToolError(kExitUsage, "--file-id requires --append or --split (see ecc200 --help)");
  }
  for (const TLibraryOption& option : kLibraryOptions) {
    if (app.get_option(option.flag)->count() == 0) continue;
    std::string value = option.value != nullptr ? option.value : values[option.flag];
    if (std::string_view(option.flag) == "--size") value = SizeName(value);
    if (option.anyCase) {
      std::transform(value.begin(), value.end(), value.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    try {
      if (option.render) {
        SetOption(o.style, option.name, value);
      } else {
        SetOption(o.encode, option.name, value);
      }
    } catch (const EncoderError& e) {
      throw ToolError(kExitUsage, ToolMessage(e.what()));
    }
  }
  for (const std::string& caption : captions) {
    if (caption.empty()) continue;  // an empty line shows nothing
    try {
      SetOption(o.style, "caption", caption);
    } catch (const EncoderError& e) {
      throw ToolError(kExitUsage, "--" + std::string(e.what()));
    }
  }
  // --rect is --shape rectangle: another shape with it is a contradiction.
  if (rectOpt->count() > 0 && o.encode.shape != Shape::Rectangle) {
    throw ToolError(kExitUsage, "--rect and --shape " + values["--shape"] +
                                    " contradict each other: --rect is --shape rectangle "
                                    "(see ecc200 --help)");
  }
  // Squares have no DMRE sizes: with them alone the flag would change
  // nothing.
  if (dmreOpt->count() > 0 && o.encode.shape == Shape::Square && sizeOpt->count() == 0) {
    throw ToolError(kExitUsage,
                    "--dmre needs --rect or --shape any (to let the smallest symbol be a DMRE "
                    "rectangle) or --size ROWSxCOLS (see ecc200 --help)");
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
  if (o.sheet && o.format.value_or(TFormat::PDF) != TFormat::PDF) {
    throw ToolError(kExitUsage, "--sheet writes PDF: give -o FILE.pdf (or --format pdf)");
  }
  if (o.sheet) o.format = TFormat::PDF;
  if (o.explain && o.format != TFormat::SVG && o.format != TFormat::PNG) {
    throw ToolError(kExitUsage, "--explain draws SVG or PNG (see ecc200 --help)");
  }
  CheckStyle(o);
  return o;
}

}  // namespace ecc200::cli
