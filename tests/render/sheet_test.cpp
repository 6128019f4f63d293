// SPDX-License-Identifier: Apache-2.0
// Sheets of labels in the library: the layouts that the options and the
// stocks make, the layouts refused, the PDF streamed page by page to its
// sink with one /Resources dictionary that every page shares, and a symbol
// larger than its label refused. The tool's tests (tests/cli) read the
// sheets back with pdfinfo and dmtxread.
#include "Sheet.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace ecc200 {
namespace {

SheetOptions Sheet(std::initializer_list<std::pair<const char*, const char*>> given) {
  SheetOptions o;
  for (const auto& [name, value] : given) SetSheetOption(o, name, value);
  return o;
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(SheetLayout, StocksAndPagesGiveTheirLabels) {
  const struct {
    const char* name;
    SheetOptions sheet;
    int cols, rows;
    double labelWidth, labelHeight, pageWidth, pageHeight;
  } cases[] = {
      {"L7160", Sheet({{"sheet", "L7160"}}), 3, 7, 63.5, 38.1, 210, 297},
      {"l7163 in lower case", Sheet({{"sheet", "l7163"}}), 2, 7, 99.1, 38.1, 210, 297},
      {"L7651", Sheet({{"sheet", "L7651"}}), 5, 13, 38.1, 21.2, 210, 297},
      {"5160", Sheet({{"sheet", "5160"}}), 3, 10, 66.675, 25.4, 215.9, 279.4},
      {"5163", Sheet({{"sheet", "5163"}}), 2, 5, 101.6, 50.8, 215.9, 279.4},
      // As many as fit: (190 + 2) / 42 across, (277 + 2) / 22 down.
      {"a4, label, margin, gap",
       Sheet({{"sheet", "a4"}, {"label", "40x20mm"}, {"margin", "10mm"}, {"gap", "2mm"}}), 4, 12,
       40, 20, 210, 297},
      // Rows and columns share out the page: (215.9 - 2 x 12.7) / 2.
      {"letter, rows and cols",
       Sheet({{"sheet", "letter"}, {"cols", "2"}, {"rows", "4"}, {"margin", "0.5in"}}), 2, 4, 95.25,
       63.5, 215.9, 279.4},
      {"a stock's rows changed", Sheet({{"sheet", "L7160"}, {"rows", "3"}}), 3, 3, 63.5, 38.1, 210,
       297},
      {"page WxH, the unit once", Sheet({{"sheet", "4x6in"}, {"label", "4x6in"}}), 1, 1, 101.6,
       152.4, 101.6, 152.4},
      {"roll: the page the label",
       Sheet({{"sheet", "roll"}, {"label", "40x20mm"}, {"margin", "5mm"}}), 1, 1, 40, 20, 40, 20},
  };
  for (const auto& c : cases) {
    const SheetLayout l = LayOutSheet(c.sheet);
    EXPECT_EQ(l.cols, c.cols) << c.name;
    EXPECT_EQ(l.rows, c.rows) << c.name;
    EXPECT_NEAR(l.labelWidth, c.labelWidth, 1e-9) << c.name;
    EXPECT_NEAR(l.labelHeight, c.labelHeight, 1e-9) << c.name;
    EXPECT_NEAR(l.pageWidth, c.pageWidth, 1e-9) << c.name;
    EXPECT_NEAR(l.pageHeight, c.pageHeight, 1e-9) << c.name;
    // Every stock's labels stay on the page.
    EXPECT_LE(l.left + l.cols * l.labelWidth + (l.cols - 1) * l.gapX, l.pageWidth + 1e-6) << c.name;
    EXPECT_LE(l.top + l.rows * l.labelHeight + (l.rows - 1) * l.gapY, l.pageHeight + 1e-6)
        << c.name;
  }
}

TEST(SheetLayout, RefusesWhatCannotBeLaidOut) {
  const struct {
    const char* name;
    std::vector<std::pair<const char*, const char*>> options;
    const char* message;  // the start of the message
  } cases[] = {
      {"nothing to lay out", {{"sheet", "a4"}}, "sheet: give the label's size"},
      {"roll without a label", {{"sheet", "roll"}}, "sheet roll: give the label's size"},
      {"crop marks on a roll",
       {{"sheet", "roll"}, {"label", "40x20mm"}, {"crop_marks", "true"}},
       "crop_marks: a roll's page is its label"},
      {"label wider than the page", {{"label", "220x20mm"}}, "label 220 mm: 1 label across"},
      {"too many columns",
       {{"label", "70x20mm"}, {"cols", "3"}, {"margin", "1mm"}},
       "label 70 mm: 3 labels across the page need 210 mm, the page has 208 mm"},
      {"margins fill the page",
       {{"margin", "105mm"}, {"rows", "2"}, {"cols", "2"}},
       "margin: the margins leave no room across"},
      {"gaps leave no label",
       {{"cols", "3"}, {"rows", "1"}, {"gap", "105mm"}},
       "cols 3 with gap 105 mm leave no room"},
  };
  for (const auto& c : cases) {
    SheetOptions o;
    try {
      for (const auto& [name, value] : c.options) SetSheetOption(o, name, value);
      LayOutSheet(o);
      ADD_FAILURE() << c.name << ": laid out";
    } catch (const EncoderError& e) {
      EXPECT_EQ(e.code(), ErrorCode::InvalidOption) << c.name;
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.name << ": " << e.what();
    }
  }
}

TEST(SetSheetOption, RefusesBadValuesAndKeepsTheOptions) {
  const struct {
    const char* name;
    const char* value;
    const char* message;
  } cases[] = {
      {"sheet", "a5", "sheet: \"a5\" is not a4, letter, roll, L7160, L7163, L7651, 5160, 5163"},
      {"label", "40mm", "label: \"40mm\" is not a size WxH"},
      {"label", "40x0mm", "label 0mm: a length above 0"},
      {"rows", "0", "rows: \"0\" is not a number from 1 to 1000, or auto"},
      {"cols", "-1", "cols: \"-1\" is not a number from 1 to 1000"},
      {"gap", "2pt", "gap 2pt: expected a length"},
      {"crop_marks", "yes", "crop_marks: \"yes\" is not a boolean"},
      {"label", "6000x10mm", "label: \"6000x10mm\" is larger than a page may be"},
      {"paper", "a4", "unknown sheet option \"paper\""},
  };
  for (const auto& c : cases) {
    SheetOptions o = Sheet({{"sheet", "L7160"}});
    try {
      SetSheetOption(o, c.name, c.value);
      ADD_FAILURE() << c.name << " " << c.value << ": taken";
    } catch (const EncoderError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
    EXPECT_EQ(o.cols, 3) << c.name;
    EXPECT_DOUBLE_EQ(o.labelWidth, 63.5) << c.name;
  }
  SheetOptions o;
  SetSheetOption(o, "crop-marks", "1");  // the tool's spelling too
  EXPECT_TRUE(o.cropMarks);
}

// Each page goes to the sink once its last label is drawn, not at the
// end; every page refers to the one /Resources dictionary, which lists the
// objects a caller shares (a font) and the renderer's own (transparency).
TEST(SheetWriter, StreamsPagesThatShareOneResourceDictionary) {
  std::string pdf;
  std::size_t writes = 0;
  RenderOptions render;
  render.xdim = 0.5;
  render.fg = ParseColour("#00000080");
  SheetWriter writer(render, Sheet({{"sheet", "L7160"}}), [&](std::string_view b) {
    pdf += b;
    ++writes;
  });
  const int font = writer.AddSharedObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  writer.AddResource("Font", "F1", font);
  const std::string header = pdf;
  const Symbol symbol = Encode("LABEL");
  for (int k = 0; k < 21; ++k) writer.Add(symbol, Bytes("LABEL"));
  EXPECT_EQ(writer.Pages(), 1u);
  EXPECT_NE(pdf.find("/Type /Page "), std::string::npos) << "the full page not yet written";
  const std::size_t afterFirstPage = pdf.size();
  for (int k = 0; k < 22; ++k) writer.Add(symbol, Bytes("LABEL"));
  EXPECT_EQ(writer.Pages(), 2u);
  EXPECT_GT(pdf.size(), afterFirstPage);
  writer.Finish();
  EXPECT_EQ(writer.Pages(), 3u);
  EXPECT_EQ(writer.Labels(), 43u);
  EXPECT_GT(writes, 10u);
  EXPECT_EQ(pdf.rfind("%PDF-1.4", 0), 0u);
  EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");

  const std::regex resources(R"(/Resources (\d+) 0 R)");
  std::set<std::string> referred;
  for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), resources);
       it != std::sregex_iterator(); ++it)
    referred.insert((*it)[1]);
  ASSERT_EQ(referred.size(), 1u);
  std::smatch dict;
  const std::string object = *referred.begin() + " 0 obj\n<< ([^\n]*)>>\nendobj";
  ASSERT_TRUE(std::regex_search(pdf, dict, std::regex(object)));
  EXPECT_NE(dict[1].str().find("/Font << /F1 " + std::to_string(font) + " 0 R >>"),
            std::string::npos)
      << dict[1];
  EXPECT_NE(dict[1].str().find("/ExtGState << /ca128 "), std::string::npos) << dict[1];
  EXPECT_NE(pdf.find("/Count 3 /Kids ["), std::string::npos);

  // Each object's offset in the table is where the object starts.
  const std::size_t xref = std::stoul(pdf.substr(pdf.rfind("startxref\n") + 10));
  const std::regex entry(R"((\d{10}) 00000 n\r\n)");
  int number = 1;
  for (auto it = std::sregex_iterator(pdf.begin() + static_cast<long>(xref), pdf.end(), entry);
       it != std::sregex_iterator(); ++it, ++number) {
    const std::string expected = std::to_string(number) + " 0 obj\n";
    EXPECT_EQ(pdf.compare(std::stoul((*it)[1]), expected.size(), expected), 0) << number;
  }
  EXPECT_GT(number, 3 * 3);
}

TEST(SheetWriter, RefusesASymbolLargerThanItsLabel) {
  std::string pdf;
  RenderOptions render;
  render.xdim = 1;  // 16 x 16 and a quiet zone of 2: 20 mm
  SheetWriter writer(render, Sheet({{"sheet", "roll"}, {"label", "30x19.99mm"}}),
                     [&](std::string_view b) { pdf += b; });
  try {
    writer.Add(Encode("Hello, world"), Bytes("Hello, world"));
    ADD_FAILURE() << "drawn";
  } catch (const EncoderError& e) {
    EXPECT_EQ(e.code(), ErrorCode::InvalidOption);
    EXPECT_EQ(std::string(e.what()).rfind("label 30 x 19.99 mm: the symbol (16 x 16) measures 20 "
                                          "x 20 mm with its quiet zone and does not fit",
                                          0),
              0u)
        << e.what();
  }
  EXPECT_EQ(writer.Labels(), 0u);
  writer.Add(Encode("A"), Bytes("A"));  // 10 x 10: 14 mm
  writer.Finish();
  EXPECT_EQ(writer.Pages(), 1u);
}

}  // namespace
}  // namespace ecc200
