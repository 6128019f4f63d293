// SPDX-License-Identifier: Apache-2.0
#include "Help.h"

#include <string>

#include "Profile.h"

namespace ecc200::cli {

const char* const kHelpFooter = R"(Formats:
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
  --dpi is given; --xdim-round up never lands below --xdim, down never above
  (nearest by default). --info states the X-dimension reached. --cmyk writes
  PDF and EPS as 100% K on 0% (black on white only). --dots 0.8 draws every
  module as a round dot of 0.8 modules (direct part marking); --reverse draws
  light modules dark; --rotate turns the symbol clockwise; --bg transparent
  leaves the light modules undrawn; colours take an alpha, #rrggbbaa.

Profiles: --profile NAME prints for a GS1 application of GS1's
  X-dimension tables (General Specifications 5.12.3): --xdim outside the
  table's range is refused, without --xdim its target is drawn, and whole dots
  stay within the range; the data (--gs1) must carry the AIs it needs.
  --profile list shows retail-pos, healthcare, dpm, healthcare-distribution and
  healthcare-retail with their ranges.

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
  starts with FNC1. --digital-link takes a GS1 Digital Link URI instead,
  https://id.gs1.org/01/09506000134352/10/ABC123?17=261231 (any domain and path
  before the primary key): its AIs are checked the same way, and the URI is
  written as plain data, without FNC1, as GS1 has it for phones to open.
  --to-element-string prints a URI's element string, --to-digital-link an
  element string's URI (under --domain), each without drawing a symbol; GS1
  faults exit 1. --eci 26 marks UTF-8 text. --append I/N makes symbol I of a
  structured-append sequence of N (give all of them the same --file-id);
  --split spreads data too long for one symbol over up to 16, written as
  NAME-1.png ... NAME-N.png from -o NAME.png. Data that start with [)> RS 05 GS
  (or 06) and end with RS EOT are written with the macro codeword 236 (237).
  --shape any takes the symbol of the smallest area, square or rectangle;
  --rect is --shape rectangle. --dmre lets them take the DMRE rectangles
  (ISO/IEC 21471) too (with squares alone it is refused); --size takes them
  by ROWSxCOLS. --144 compat writes 144x144 in the order ZXing-based readers
  expect.

Batch: each line of FILE (a trailing CR removed) becomes OUTDIR/000001.png,
  000002.png ... by line number, or with --name data OUTDIR/LINE.png (unsafe
  characters as _, cut at 120 bytes, a repeated name as NAME-2.png ...);
  refused lines are listed, then the counts. A batch stopped by a file that
  cannot be written or by a signal then names the lines done and the lines
  not written (to run again).

Sheets: --sheet writes labels in one PDF: a4, letter, roll (one label a
  page, the page the label), a stock (L7160 21 a page, L7163 14, L7651 65 on
  A4; 5160 30, 5163 10 on Letter) or the page's size WxH (210x297mm, 8.5x11in).
  --label WxH is the label's size, the symbol centred in it; --rows and --cols
  default to as many as fit inside --margin (one length or LEFTxTOP), --gap
  (one length or ACROSSxDOWN) between labels. --crop-marks draws cut lines
  outside each label's corners. With --batch FILE -o FILE.pdf every line is
  a label, the PDF written as the pages fill and put in place at the end; a
  symbol larger than its label is refused.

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
  ecc200 --batch serials.txt --sheet L7160 --xdim 0.5mm -o labels.pdf
                                               the lines as labels, 21 an A4 page
  ecc200 --eci 20 日本                         Shift JIS under ECI 20
  ecc200 Müller --seg 20,日本                  Latin-1, then Shift JIS
  ecc200 --esc '[)>\R06\G17V123\R\E'           an ISO/IEC 15434 message
  ecc200 --to-digital-link '(01)09506000134352(10)ABC123'   its GS1 Digital Link URI)";

namespace {

class THelpFormatter : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* opt) const override {
    if (opt->get_type_size() == 0) return {};
    const std::string type = opt->get_type_name();
    return " " + type.substr(0, type.find(':'));
  }
};

}  // namespace

std::string ProfileListing() {
  std::string out;
  for (const ProfileInfo& p : Profiles()) {
    std::string ais;
    for (const std::string_view ai : p.required) ais += "(" + std::string(ai) + ")";
    if (!p.otherwise.empty()) ais += " or ";
    for (const std::string_view ai : p.otherwise) ais += "(" + std::string(ai) + ")";
    out += std::string(p.name) + "\n  " + ProfileRange(p) + "; grade " + p.grade + "; AIs " + ais +
           "\n  " + p.title + "\n";
  }
  return out;
}

std::shared_ptr<CLI::Formatter> HelpFormatter() {
  auto formatter = std::make_shared<THelpFormatter>();
  formatter->column_width(20);
  return formatter;
}

}  // namespace ecc200::cli
