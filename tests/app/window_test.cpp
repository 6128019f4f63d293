// SPDX-License-Identifier: Apache-2.0
// The window driven as a user drives it: typing, clicking, pasting, the
// spin control and the keyboard; what it shows is read back from the grid's
// model and, for the painted symbol, by libdmtx from the pixels.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "ECC200.h"
#include "Form1.h"
#include "StringGrid.h"
#include "SymbolReader.h"
#include "UpDown.h"

// A tooltip as failures print it (QVariant lives in the global namespace,
// where the printer looks for it).
void PrintTo(const QVariant& tip, std::ostream* os) {
  *os << (tip.isValid() ? '"' + tip.toString().toStdString() + '"' : std::string("(none)"));
}

namespace {

using Bytes = std::vector<std::uint8_t>;

// What a grid shows: its counts and every cell's text, row after row.
struct Shown {
  int rows = 0;
  int cols = 0;
  std::vector<QString> cells;
  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os) { *os << s.rows << " x " << s.cols << " cells"; }

Shown ShownBy(const QAbstractItemModel& model) {
  Shown shown{model.rowCount(), model.columnCount(), {}};
  for (int r = 0; r < shown.rows; ++r)
    for (int c = 0; c < shown.cols; ++c) shown.cells.push_back(model.index(r, c).data().toString());
  return shown;
}

// The grid that the encoder's symbol of these bytes should give.
Shown SymbolOf(const Bytes& bytes) {
  ecc200::TByteArray matrix;
  std::int32_t cols = 0;
  std::int32_t rows = 0;
  ecc200::EncodeECC200(ecc200::TByteArray(bytes.data(), bytes.size()), 0, false, matrix, cols,
                       rows);
  Shown shown{rows, cols, {}};
  for (std::uint8_t module : matrix) shown.cells.push_back(module == 1 ? "1" : "0");
  return shown;
}

// Pixels as the decoders take them, inside a light margin (the grid has
// none of its own at the top and left).
ecc200::test::GrayImage GrayOf(const QImage& picture, int margin) {
  const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
  ecc200::test::GrayImage image{grey.width() + 2 * margin, grey.height() + 2 * margin, {}};
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 255);
  for (int y = 0; y < grey.height(); ++y)
    for (int x = 0; x < grey.width(); ++x)
      image.pixels[static_cast<std::size_t>(y + margin) * image.width + x + margin] =
          grey.constScanLine(y)[x];
  return image;
}

// The next message box that opens: what it showed, closed by a click on its
// OK button.
struct BoxSeen {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
};

class MessageBoxCloser {
 public:
  MessageBoxCloser() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      m_timer.stop();
      m_seen = BoxSeen{box->windowTitle(), box->text(), box->icon(),
                       static_cast<int>(box->buttons().size())};
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    m_timer.start(10);
  }
  const std::optional<BoxSeen>& Seen() const { return m_seen; }

 private:
  QTimer m_timer;
  std::optional<BoxSeen> m_seen;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  // Types into a box key by key; "\n" is the Enter key, other characters
  // outside ASCII arrive as key events that carry their text, as from an
  // input method.
  static void Type(QWidget* box, const QString& text) {
    for (QChar ch : text) {
      if (ch == u'\n')
        QTest::keyClick(box, Qt::Key_Return);
      else if (ch.unicode() < 128)
        QTest::keyClicks(box, QString(ch));
      else
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
  }

  // Empties a box the way a user does: select all, delete.
  static void Clear(QWidget* box) {
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
  }

  // Pastes text into the text box from the clipboard.
  void Paste(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::mouseClick(form.Memo1->viewport(), Qt::LeftButton);
    QTest::keyClick(form.Memo1, Qt::Key_V, Qt::ControlModifier);
  }

  void Generate(const QString& text) {
    QTest::mouseClick(form.Memo1->viewport(), Qt::LeftButton);
    Clear(form.Memo1);
    Type(form.Memo1, text);
    QTest::mouseClick(form.Button3, Qt::LeftButton);
  }

  // Replaces the module-size box's text at once, as pasting does.
  void SetModuleSize(const QString& text) {
    Clear(form.Edit4);
    if (text.isEmpty()) return;
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(form.Edit4, Qt::Key_V, Qt::ControlModifier);
  }

  Shown Grid() const { return ShownBy(*form.g->model()); }

  // The tooltip of every cell, row after row; an invalid variant where a
  // cell has none.
  std::vector<QVariant> Tips() const {
    std::vector<QVariant> tips;
    const QAbstractItemModel& model = *form.g->model();
    for (int r = 0; r < model.rowCount(); ++r)
      for (int c = 0; c < model.columnCount(); ++c)
        tips.push_back(model.index(r, c).data(Qt::ToolTipRole));
    return tips;
  }
  QString TipAt(int col, int row) const {
    return form.g->model()->index(row, col).data(Qt::ToolTipRole).toString();
  }

  // Pastes text into the emptied text box and generates its symbol.
  void GenerateByPaste(const QString& text) {
    QTest::mouseClick(form.Memo1->viewport(), Qt::LeftButton);
    Clear(form.Memo1);
    Paste(text);
    QTest::mouseClick(form.Button3, Qt::LeftButton);
  }

  // The grid's painted pixels.
  QImage Painted() const { return form.g->viewport()->grab().toImage(); }

  // Each column and row of the grid has this many pixels.
  void ExpectCellSize(int size) const {
    EXPECT_EQ(form.g->DefaultColWidth(), size);
    EXPECT_EQ(form.g->DefaultRowHeight(), size);
    for (int c = 0; c < form.g->ColCount(); ++c) ASSERT_EQ(form.g->columnWidth(c), size) << c;
    for (int r = 0; r < form.g->RowCount(); ++r) ASSERT_EQ(form.g->rowHeight(r), size) << r;
  }

  TForm1 form;
};

// ---- The window as it opens ----

TEST_F(WindowTest, OpensBlankWithTheBoxSizeInForce) {
  EXPECT_EQ(form.windowTitle(), QString("二维码演示"));
  EXPECT_EQ(form.pos(), QPoint(166, 171));
  EXPECT_EQ(form.size(), QSize(435, 292));
  EXPECT_TRUE(form.windowIcon().availableSizes().contains(QSize(32, 32)));
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_TRUE(form.Memo1->toPlainText().isEmpty());
  EXPECT_EQ(form.Edit4->text(), QString("2"));
  EXPECT_EQ(QApplication::focusWidget(), form.g);

  Shown blank{5, 5, std::vector<QString>(25)};
  EXPECT_EQ(Grid(), blank);
  ExpectCellSize(2);
  const QImage painted = Painted();
  for (int y = 0; y < painted.height(); ++y)
    for (int x = 0; x < painted.width(); ++x)
      ASSERT_EQ(painted.pixel(x, y), qRgb(255, 255, 255)) << x << ", " << y;
}

TEST_F(WindowTest, CaptionsShareOneTwelvePixelCjkFace) {
  for (QWidget* control :
       std::initializer_list<QWidget*>{form.Label1, form.Label2, form.Button3, form.Memo1}) {
    const QFontInfo face(control->font());
    EXPECT_EQ(face.pixelSize(), 12) << control->objectName().toStdString();
    EXPECT_TRUE(control->font().families().contains(face.family()))
        << face.family().toStdString() << " is not in the window's list";
  }
  EXPECT_EQ(form.Label1->text(), QString("要编码的文字:"));
  EXPECT_EQ(form.Label2->text(), QString("单元尺寸:"));
  EXPECT_EQ(form.Button3->text(), QString("生成二维码"));
}

TEST_F(WindowTest, TabVisitsGridMemoBoxAndButtonPassingTheSpinControlBy) {
  const std::vector<QWidget*> order = {form.Memo1, form.Edit4, form.Button3, form.g};
  for (QWidget* expected : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), expected)
        << "focus on " << QApplication::focusWidget()->objectName().toStdString();
  }
}

// ---- Resizing: each control keeps its distance to its anchored edges ----

struct Placement {
  const char* control;
  QRect designed;  // at the client size 435 x 292
  QRect grown;     // at 535 x 352
  bool sizedByText = false;
};

void PrintTo(const Placement& p, std::ostream* os) { *os << p.control; }

class PlacementTest : public WindowTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(PlacementTest, KeepsItsAnchoredEdges) {
  const Placement& p = GetParam();
  auto* control = form.findChild<QWidget*>(p.control);
  ASSERT_NE(control, nullptr);
  auto check = [&](const QRect& expected) {
    if (p.sizedByText)
      EXPECT_EQ(control->pos(), expected.topLeft());
    else
      EXPECT_EQ(control->geometry(), expected);
  };
  check(p.designed);
  form.resize(535, 352);
  QApplication::processEvents();
  check(p.grown);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, PlacementTest,
    ::testing::Values(Placement{"g", {0, 0, 204, 292}, {0, 0, 304, 352}},
                      Placement{"Panel1", {204, 0, 231, 292}, {304, 0, 231, 352}},
                      Placement{"Label1", {8, 8, 0, 0}, {8, 8, 0, 0}, true},
                      Placement{"Memo1", {8, 24, 217, 217}, {8, 24, 217, 277}},
                      Placement{"Label2", {16, 252, 0, 0}, {16, 312, 0, 0}, true},
                      Placement{"Edit4", {80, 248, 49, 20}, {80, 308, 49, 20}},
                      Placement{"UpDown1", {129, 248, 15, 20}, {129, 308, 15, 20}},
                      Placement{"Button3", {152, 246, 75, 25}, {152, 306, 75, 25}},
                      Placement{"Label3", {104, 276, 0, 0}, {104, 336, 0, 0}, true}),
    [](const auto& info) { return std::string(info.param.control); });

TEST_F(WindowTest, ScrollBarsShowWhileTheSymbolDoesNotFit) {
  Paste(QString(1500, u'A'));  // 144 x 144: 288 pixels at 2 a module
  QTest::mouseClick(form.Button3, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(form.g->horizontalScrollBar()->isVisible());

  form.resize(231 + 300, 300);
  QApplication::processEvents();
  EXPECT_FALSE(form.g->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(form.g->verticalScrollBar()->isVisible());
}

// ---- Generating: typed text, its bytes, the grid and the painted symbol ----

struct Typed {
  const char* name;
  QString text;  // "\n" is the Enter key
  Bytes bytes;   // what the encoder must receive
};

void PrintTo(const Typed& t, std::ostream* os) { *os << t.name; }

class GenerateTest : public WindowTest, public ::testing::WithParamInterface<Typed> {};

TEST_P(GenerateTest, GridHoldsTheSymbolOfTheTextsGbkBytes) {
  Generate(GetParam().text);
  EXPECT_EQ(Grid(), SymbolOf(GetParam().bytes));
}

TEST_P(GenerateTest, PaintedGridReadsBackAsTheTextsGbkBytes) {
  Generate(GetParam().text);
  QApplication::processEvents();
  EXPECT_EQ(ecc200::test::DecodeWithDmtx(GrayOf(Painted(), 8)), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GenerateTest,
    ::testing::Values(Typed{"empty", "", {}},
                      Typed{"two_lines_CR_LF", "AB\nCD", {65, 66, 13, 10, 67, 68}},
                      Typed{"one_Chinese_character", "中", {0xD6, 0xD0}},
                      Typed{"Chinese_and_digits_on_two_lines",
                            "二维码\n12",
                            {0xB6, 0xFE, 0xCE, 0xAC, 0xC2, 0xEB, 13, 10, '1', '2'}},
                      Typed{"trailing_line_break_kept", "A\n", {'A', 13, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, ShortTextAfterLongLeavesNothingOfTheLargeSymbol) {
  Paste(QString(600, u'x'));
  QTest::mouseClick(form.Button3, Qt::LeftButton);
  ASSERT_GT(form.g->RowCount(), 10);

  Generate("x");
  EXPECT_EQ(Grid(), SymbolOf({'x'}));
  QApplication::processEvents();
  const QImage painted = Painted();
  for (int y = 0; y < painted.height(); ++y)
    for (int x = 0; x < painted.width(); ++x)
      if (x >= 20 || y >= 20) {
        ASSERT_EQ(painted.pixel(x, y), qRgb(255, 255, 255)) << x << ", " << y;
      }
}

// ---- Failures: a message box, and the window goes on as before ----

struct Refused {
  const char* name;
  QString text;
  QString message;
};

void PrintTo(const Refused& r, std::ostream* os) { *os << r.name; }

class RefusedTest : public WindowTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedTest, ShowsStopBoxAndKeepsTheEarlierSymbol) {
  Generate("before");
  const Shown before = Grid();
  const std::vector<QVariant> tipsBefore = Tips();

  MessageBoxCloser closer;
  Paste(GetParam().text);
  QTest::mouseClick(form.Button3, Qt::LeftButton);

  ASSERT_TRUE(closer.Seen().has_value()) << "no message box";
  EXPECT_EQ(closer.Seen()->text, GetParam().message);
  EXPECT_EQ(closer.Seen()->icon, QMessageBox::Critical);
  EXPECT_EQ(closer.Seen()->buttons, 1);
  EXPECT_EQ(closer.Seen()->title, QGuiApplication::applicationDisplayName());
  EXPECT_EQ(Grid(), before);
  EXPECT_EQ(Tips(), tipsBefore);

  Generate("after");
  EXPECT_EQ(Grid(), SymbolOf({'a', 'f', 't', 'e', 'r'}));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedTest,
    ::testing::Values(Refused{"beyond_capacity", QString(1559, u'A'), "数据超出二维码容量！"},
                      Refused{"Hangul_outside_GBK", "A한B",
                              "文字中有 GBK 编码不能表示的字符“한”(U+D55C)，无法生成二维码。"},
                      Refused{"emoji_outside_GBK", "ok 😀",
                              "文字中有 GBK 编码不能表示的字符“😀”(U+1F600)，无法生成二维码。"},
                      // Far beyond the encoder's working buffer: its range failure.
                      Refused{"pasted_100000_letters", QString(100000, u'A'), "Range check error"},
                      Refused{"pasted_100000_digits", QString(100000, u'7'), "Range check error"},
                      // GBK is checked first, whatever the length.
                      Refused{"pasted_100000_letters_then_Hangul", QString(100000, u'A') + "한",
                              "文字中有 GBK 编码不能表示的字符“한”(U+D55C)，无法生成二维码。"},
                      Refused{"high_surrogate_without_partner", QString("A") + QChar(0xD800) + "B",
                              "文字中有 GBK 编码不能表示的字符“\uFFFD”(U+D800)，无法生成二维码。"},
                      Refused{"high_surrogate_at_the_end", QString("AB") + QChar(0xD83D),
                              "文字中有 GBK 编码不能表示的字符“\uFFFD”(U+D83D)，无法生成二维码。"},
                      Refused{"low_surrogate_without_partner", QString("AB") + QChar(0xDC00),
                              "文字中有 GBK 编码不能表示的字符“\uFFFD”(U+DC00)，无法生成二维码。"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The module size: the box and its spin control ----

struct SizeTyped {
  const char* name;
  QString typed;
  int size;  // in force afterwards; it starts at 2
};

void PrintTo(const SizeTyped& s, std::ostream* os) { *os << s.name; }

class ModuleSizeBoxTest : public WindowTest, public ::testing::WithParamInterface<SizeTyped> {};

TEST_P(ModuleSizeBoxTest, WholeNumbersApplyAtOnceToTheShownSymbol) {
  Generate("size");
  const Shown symbol = Grid();
  SetModuleSize(GetParam().typed);
  EXPECT_EQ(form.Edit4->text(), GetParam().typed);
  ExpectCellSize(GetParam().size);
  EXPECT_EQ(Grid(), symbol);
}

INSTANTIATE_TEST_SUITE_P(Texts, ModuleSizeBoxTest,
                         ::testing::Values(SizeTyped{"above_the_spin_range", "24", 24},
                                           SizeTyped{"top_of_the_spin_range", "16", 16},
                                           SizeTyped{"below_the_spin_range", "1", 1},
                                           SizeTyped{"letters_ignored", "abc", 2},
                                           SizeTyped{"emptied_ignored", "", 2},
                                           SizeTyped{"zero_refused", "0", 2},
                                           SizeTyped{"negative_refused", "-3", 2},
                                           SizeTyped{"far_above_the_spin_range", "99999", 99999},
                                           SizeTyped{"beyond_any_cell_refused", "99999999", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A huge module size on the largest symbol: the grid scrolls over some
// fourteen million pixels each way, and wherever it stops, the viewport
// (smaller than one cell) shows the colour of the one cell under it.
TEST_F(WindowTest, HugeModulesPaintAndScrollToEveryCorner) {
  constexpr int kSize = 99999;
  SetModuleSize(QString::number(kSize));
  Paste(QString(1500, u'A'));
  QTest::mouseClick(form.Button3, Qt::LeftButton);
  ASSERT_EQ(form.g->ColCount(), 144);
  ExpectCellSize(kSize);

  QScrollBar& across = *form.g->horizontalScrollBar();
  QScrollBar& down = *form.g->verticalScrollBar();
  ASSERT_EQ(across.maximum(), 144 * kSize - form.g->viewport()->width());
  const std::vector<QPoint> stops = {{0, 0},
                                     {kSize, 0},
                                     {70 * kSize, 71 * kSize},
                                     {across.maximum(), down.maximum()},
                                     {across.maximum(), 0}};
  for (const QPoint stop : stops) {
    across.setValue(stop.x());
    down.setValue(stop.y());
    const QString cell = form.g->Cells(stop.x() / kSize, stop.y() / kSize);
    const QRgb colour = cell == QLatin1String("1") ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    const QImage painted = Painted();
    for (int y = 0; y < painted.height(); ++y)
      for (int x = 0; x < painted.width(); ++x)
        ASSERT_EQ(painted.pixel(x, y), colour) << "scrolled to " << stop.x() << ", " << stop.y();
  }

  // Copying would take an image of 14 million pixels a side: refused.
  MessageBoxCloser closer;
  form.g->setFocus();
  QTest::keyClick(form.g, Qt::Key_C, Qt::ControlModifier);
  ASSERT_TRUE(closer.Seen().has_value()) << "no message box";
  EXPECT_EQ(closer.Seen()->text, QString("图像太大，无法复制。"));
}

struct Spin {
  const char* name;
  QString start;  // typed into the box first
  std::function<void(TForm1&)> act;
  QString shown;  // the box afterwards, and the size in force
};

void PrintTo(const Spin& s, std::ostream* os) { *os << s.name; }

void ClickUp(TForm1& f) { QTest::mouseClick(f.UpDown1->UpButton(), Qt::LeftButton); }
void ClickDown(TForm1& f) { QTest::mouseClick(f.UpDown1->DownButton(), Qt::LeftButton); }
void KeyUp(TForm1& f) { QTest::keyClick(f.Edit4, Qt::Key_Up); }
void KeyDown(TForm1& f) { QTest::keyClick(f.Edit4, Qt::Key_Down); }

class SpinTest : public WindowTest, public ::testing::WithParamInterface<Spin> {};

TEST_P(SpinTest, StepsByOneWithinTwoToSixteen) {
  SetModuleSize(GetParam().start);
  GetParam().act(form);
  EXPECT_EQ(form.Edit4->text(), GetParam().shown);
  ExpectCellSize(GetParam().shown.toInt());
}

INSTANTIATE_TEST_SUITE_P(Steps, SpinTest,
                         ::testing::Values(Spin{"up_from_2", "2", ClickUp, "3"},
                                           Spin{"down_at_2_stays", "2", ClickDown, "2"},
                                           Spin{"up_at_16_stays", "16", ClickUp, "16"},
                                           Spin{"down_from_16", "16", ClickDown, "15"},
                                           Spin{"up_key_in_box", "7", KeyUp, "8"},
                                           Spin{"down_key_in_box", "7", KeyDown, "6"},
                                           Spin{"up_key_at_16_stays", "16", KeyUp, "16"},
                                           Spin{"typed_24_comes_back_to_16", "24", ClickUp, "16"},
                                           Spin{"letters_step_from_last_position", "abc", ClickUp,
                                                "3"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Ctrl+C on the grid: the symbol as an image ----

TEST_F(WindowTest, CtrlCCopiesTheSymbolWithQuietZoneAtTheModuleSize) {
  SetModuleSize("3");
  Generate("copy me");
  QGuiApplication::clipboard()->clear();
  form.g->setFocus();
  QTest::keyClick(form.g, Qt::Key_C, Qt::ControlModifier);

  const QImage copied = QGuiApplication::clipboard()->image();
  const int side = (form.g->ColCount() + 4) * 3;
  ASSERT_EQ(copied.size(), QSize(side, side));
  for (int x = 0; x < side; ++x) {  // the quiet zone's top rows are light
    ASSERT_EQ(copied.pixel(x, 0), qRgb(255, 255, 255));
    ASSERT_EQ(copied.pixel(x, 5), qRgb(255, 255, 255));
  }
  EXPECT_EQ(ecc200::test::DecodeWithDmtx(GrayOf(copied, 0)),
            Bytes({'c', 'o', 'p', 'y', ' ', 'm', 'e'}));
}

// ---- Tooltips: which bit of which codeword each module is ----

struct Hovered {
  const char* name;
  QString text;
  int col;
  int row;
  QString tip;
};

void PrintTo(const Hovered& h, std::ostream* os) { *os << h.name; }

class TooltipTest : public WindowTest, public ::testing::WithParamInterface<Hovered> {};

TEST_P(TooltipTest, NamesTheModuleInTheEncodersWords) {
  Generate(GetParam().text);
  EXPECT_EQ(TipAt(GetParam().col, GetParam().row), GetParam().tip);
}

// Hello, world is 16 x 16: codeword 1 ("H", 73) has bit 8 in the mapping
// matrix's row 4, column 0, and wraps its first bits round to the right edge.
INSTANTIATE_TEST_SUITE_P(
    Modules, TooltipTest,
    ::testing::Values(Hovered{"first_codeword_last_bit", "Hello, world", 1, 5,
                              "data 1: 73, ASCII 'H'\nbit 8 of 8 (most significant first)"},
                      Hovered{"first_codeword_first_bit_wrapped_right", "Hello, world", 13, 5,
                              "data 1: 73, ASCII 'H'\nbit 1 of 8 (most significant first)"},
                      Hovered{"last_check_codeword", "Hello, world", 12, 14,
                              "check 24: 159, check, block 1\nbit 8 of 8 (most significant first)"},
                      Hovered{"digit_pair", "AB12", 5, 8,
                              "data 3: 142, digits 12\nbit 5 of 8 (most significant first)"},
                      Hovered{"pad", "A", 3, 3,
                              "pad 2: 129, pad\nbit 8 of 8 (most significant first)"},
                      Hovered{"GBK_byte_after_its_upper_shift", "中", 3, 3,
                              "data 2: 87, ASCII '\\xD6'\nbit 8 of 8 (most significant first)"},
                      Hovered{"finder_left_edge", "Hello, world", 0, 7, "finder pattern"},
                      Hovered{"finder_bottom_edge", "Hello, world", 7, 15, "finder pattern"},
                      Hovered{"clock_top_edge", "Hello, world", 7, 0, "clock track"},
                      Hovered{"clock_right_edge", "Hello, world", 15, 8, "clock track"},
                      Hovered{"corner_fill", "Hello, world", 13, 14, "corner fill"},
                      // 32 x 32 has four regions: their edges meet inside the symbol.
                      Hovered{"inner_finder", QString(50, u'x'), 16, 5, "finder pattern"},
                      Hovered{"inner_clock", QString(50, u'x'), 5, 16, "clock track"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Pasted {
  const char* name;
  QString text;
};

void PrintTo(const Pasted& p, std::ostream* os) { *os << p.name; }

class TooltipAgreementTest : public WindowTest, public ::testing::WithParamInterface<Pasted> {};

// Every module's tooltip names one bit of one codeword (or a pattern), and
// the module is dark exactly when that bit of the named value is 1; the eight
// modules of a codeword tell the same codeword, and each bit of it once.
TEST_P(TooltipAgreementTest, EveryModuleNamesABitThatItShows) {
  GenerateByPaste(GetParam().text);
  const Shown grid = Grid();
  const ecc200::TSymbolInfo* info = ecc200::FindSymbol(grid.rows, grid.cols);
  ASSERT_NE(info, nullptr);
  const int codewords = info->dataCW + info->eccCW;
  const QRegularExpression codewordTip(
      R"(^(data|pad|check) (\d+): (\d+), (.+)\nbit ([1-8]) of 8 \(most significant first\)$)");
  std::vector<QString> told(codewords + 1);  // the first line, by codeword
  std::vector<int> bits(codewords + 1, 0);
  for (int r = 0; r < grid.rows; ++r) {
    for (int c = 0; c < grid.cols; ++c) {
      const QString tip = TipAt(c, r);
      const bool dark = grid.cells[static_cast<std::size_t>(r) * grid.cols + c] == "1";
      if (tip == "finder pattern") {
        ASSERT_TRUE(dark) << c << ", " << r;
        continue;
      }
      if (tip == "clock track" || tip == "corner fill") continue;
      const QRegularExpressionMatch m = codewordTip.match(tip);
      ASSERT_TRUE(m.hasMatch()) << tip.toStdString() << " at " << c << ", " << r;
      const int k = m.captured(2).toInt();
      const int value = m.captured(3).toInt();
      const int bit = m.captured(5).toInt();
      ASSERT_TRUE(k >= 1 && k <= codewords) << tip.toStdString();
      ASSERT_EQ(dark, ((value >> (8 - bit)) & 1) == 1)
          << tip.toStdString() << " at " << c << ", " << r;
      const QString line = tip.section(u'\n', 0, 0);
      if (told[k].isEmpty()) told[k] = line;
      ASSERT_EQ(line, told[k]) << "codeword " << k;
      ASSERT_EQ(bits[k] & (1 << bit), 0) << "codeword " << k << " bit " << bit << " twice";
      bits[k] |= 1 << bit;
    }
  }
  // Data, then pads, then the check codewords.
  bool padSeen = false;
  for (int k = 1; k <= codewords; ++k) {
    EXPECT_EQ(bits[k], 0x1FE) << "codeword " << k;
    const QString role = told[k].section(u' ', 0, 0);
    if (k > info->dataCW) {
      EXPECT_EQ(role, "check") << k;
    } else if (role == "pad") {
      padSeen = true;
    } else {
      EXPECT_TRUE(role == "data" && !padSeen) << k << ": " << role.toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, TooltipAgreementTest,
                         ::testing::Values(Pasted{"short_with_pads", "Hi"},
                                           Pasted{"Chinese_and_digits_on_two_lines", "二维码\n12"},
                                           Pasted{"many_regions_and_blocks", QString(600, u'x')},
                                           Pasted{"largest_two_block_groups", QString(1500, u'A')}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tooltips come from the encoder's explanation of the window's bytes in
// ASCII with plain pads: that must be the very symbol EncodeECC200 gives the grid, for every
// square size and kind of byte.
TEST(ExplainedSymbol, IsTheSymbolEncodeECC200Draws) {
  std::mt19937 random(20240605);
  std::uniform_int_distribution<int> anyByte(0, 255);
  std::uniform_int_distribution<int> highByte(128, 255);
  ecc200::EncodeOptions ascii;
  ascii.scheme = ecc200::Scheme::Ascii;
  ascii.pads = ecc200::Pads::Plain;
  for (int id = 1; id <= ecc200::kLastSquare; ++id) {
    const std::size_t n = static_cast<std::size_t>(ecc200::SymbolTable[id].dataCW);
    Bytes letters(n, 'Q');
    Bytes digits(2 * n, '7');
    Bytes high(n / 2);
    Bytes mixed(n / 2);
    for (std::uint8_t& b : high) b = static_cast<std::uint8_t>(highByte(random));
    for (std::uint8_t& b : mixed) b = static_cast<std::uint8_t>(anyByte(random));
    for (const Bytes& bytes : {letters, digits, high, mixed}) {
      const Shown drawn = SymbolOf(bytes);
      const ecc200::Symbol explained = ecc200::Explain(bytes, ascii).symbol;
      Shown shown{explained.rows(), explained.cols(), {}};
      for (std::uint8_t module : explained.modules()) shown.cells.push_back(module ? "1" : "0");
      ASSERT_EQ(shown, drawn) << "symbol " << id << ", " << bytes.size() << " bytes";
    }
  }
}

// An ISO/IEC 15434 05 message is the one input the explanation writes
// otherwise (with the macro codeword): the grid shows EncodeECC200's symbol,
// with no tooltips rather than wrong ones. The explanation's symbol is
// smaller for a short message, of the same size but other modules for one
// of 50 letters.
TEST_F(WindowTest, MacroMessageShowsItsSymbolWithoutTooltips) {
  for (const int letters : {3, 50}) {
    Generate("Hello");
    ASSERT_FALSE(TipAt(1, 5).isEmpty());
    const QString message =
        "[)>\x1e"
        "05\x1d" +
        QString(letters, u'A') + "\x1e\x04";
    GenerateByPaste(message);
    const QByteArray latin1 = message.toLatin1();
    EXPECT_EQ(Grid(), SymbolOf(Bytes(latin1.begin(), latin1.end()))) << letters;
    EXPECT_EQ(Tips(), std::vector<QVariant>(Grid().cells.size())) << letters;
  }
}

// The tooltip as the mouse brings it up: a help event on the grid's viewport.
TEST_F(WindowTest, HoveringShowsTheCellsTooltipOnlyOverTheSymbol) {
  const auto hover = [this](QPoint at) {
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    QHelpEvent help(QEvent::ToolTip, at, form.g->viewport()->mapToGlobal(at));
    QApplication::sendEvent(form.g->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(Tips(), std::vector<QVariant>(25));  // before any symbol
  EXPECT_EQ(hover({1, 1}), QString());

  SetModuleSize("8");
  Generate("Hello, world");
  const QRect cell = form.g->visualRect(form.g->model()->index(5, 1));
  EXPECT_EQ(hover(cell.center()), "data 1: 73, ASCII 'H'\nbit 8 of 8 (most significant first)");
  EXPECT_EQ(hover({16 * 8 + 4, 4}), QString());  // right of the last column
  QToolTip::hideText();
}

}  // namespace
