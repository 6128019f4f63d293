// SPDX-License-Identifier: Apache-2.0
#include "Form1.h"

#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>
#include <utility>

#include "AnchorLayout.h"
#include "Application.h"
#include "ECC200.h"
#include "GbkText.h"
#include "ModuleHints.h"
#include "ReedSolomon.h"
#include "StringGrid.h"
#include "UpDown.h"

namespace {

// The window's settings, in pixels at 96 dots per inch.
constexpr QPoint kWindowPosition{166, 171};
constexpr QSize kClientSize{435, 292};
constexpr int kPanelWidth = 231;
constexpr int kModuleSizeMin = 2;
constexpr int kModuleSizeMax = 16;

QFont WindowFont() {
  QFont font;
  // The first family that is installed wins; WenQuanYi Micro Hei (Debian's
  // fonts-wqy-microhei) covers every GBK character, so all captions render
  // in one typeface wherever the others are missing.
  font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                    QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                    QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Zen Hei"),
                    QStringLiteral("WenQuanYi Micro Hei")});
  font.setPixelSize(12);
  return font;
}

template <class Widget>
Widget* Make(QWidget* parent, const char* name, QRect bounds) {
  auto* widget = new Widget(parent);
  widget->setObjectName(QLatin1String(name));
  widget->setGeometry(bounds);
  return widget;
}

// A label sizes itself to its text from its top left corner.
QLabel* MakeLabel(QWidget* parent, const char* name, QPoint position, const QString& caption) {
  auto* label = Make<QLabel>(parent, name, QRect(position, QSize()));
  label->setText(caption);
  label->adjustSize();
  return label;
}

// The grid takes the symbol's counts, the text "1" or "0" of every module and
// the modules' hints (none when Hints is null).
void ShowSymbol(TStringGrid& grid, const ecc200::TByteArray& Matrix, std::int32_t ColCount,
                std::int32_t RowCount, std::shared_ptr<const TModuleHints> Hints) {
  TGridModel& cells = grid.Model();
  const TGridModel::TUpdate update(cells);
  cells.SetRowCount(RowCount);
  cells.SetColCount(ColCount);
  if (Hints)
    cells.SetHints(
        [Hints = std::move(Hints)](int ACol, int ARow) { return Hints->Hint(ACol, ARow); });
  else
    cells.SetHints(nullptr);
  const QString dark = QStringLiteral("1");
  const QString light = QStringLiteral("0");
  for (int r = 0; r < RowCount; ++r)
    for (int c = 0; c < ColCount; ++c)
      cells.SetCells(c, r, Matrix[static_cast<std::size_t>(r) * ColCount + c] == 1 ? dark : light);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("二维码演示"));
  setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
  setFont(WindowFont());
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::white);
  setPalette(colours);
  setAutoFillBackground(true);

  g = Make<TStringGrid>(this, "g",
                        QRect(0, 0, kClientSize.width() - kPanelWidth, kClientSize.height()));

  Panel1 =
      Make<QWidget>(this, "Panel1",
                    QRect(kClientSize.width() - kPanelWidth, 0, kPanelWidth, kClientSize.height()));
  Panel1->setBackgroundRole(QPalette::Button);
  Panel1->setAutoFillBackground(true);

  Label1 = MakeLabel(Panel1, "Label1", {8, 8}, QStringLiteral("要编码的文字:"));

  Memo1 = Make<QPlainTextEdit>(Panel1, "Memo1", {8, 24, 217, 217});
  Memo1->setTabChangesFocus(true);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  Edit4 = Make<QLineEdit>(Panel1, "Edit4", {80, 248, 49, 20});
  Edit4->setText(QStringLiteral("2"));

  Label2 = MakeLabel(Panel1, "Label2", {16, 252}, QStringLiteral("单元尺寸:"));

  UpDown1 = Make<TUpDown>(Panel1, "UpDown1", {129, 248, 15, 20});
  UpDown1->SetRange(kModuleSizeMin, kModuleSizeMax);
  UpDown1->SetPosition(kModuleSizeMin);

  Button3 = Make<QPushButton>(Panel1, "Button3", {152, 246, 75, 25});
  Button3->setText(QStringLiteral("生成二维码"));
  Button3->setAutoDefault(true);  // Enter clicks it while it has the focus

  Label3 = MakeLabel(Panel1, "Label3", {104, 276}, QString());

  // The grid fills the client area left of the panel, which keeps its width.
  auto* client = new QHBoxLayout(this);
  client->setContentsMargins(0, 0, 0, 0);
  client->setSpacing(0);
  client->setSizeConstraint(QLayout::SetNoConstraint);  // the window may shrink freely
  client->addWidget(g, 1);
  client->addWidget(Panel1);
  Panel1->setFixedWidth(kPanelWidth);

  auto* panel = new TAnchorLayout(Panel1, QSize(kPanelWidth, kClientSize.height()));
  panel->AddWidget(Label1, kLeftTop);
  panel->AddWidget(Memo1, kAllEdges);
  panel->AddWidget(Label2, kLeftBottom);
  panel->AddWidget(Edit4, kLeftBottom);
  panel->AddWidget(UpDown1, kLeftBottom);
  panel->AddWidget(Button3, kLeftBottom);
  panel->AddWidget(Label3, kRightBottom);

  setTabOrder(g, Memo1);
  setTabOrder(Memo1, Edit4);
  setTabOrder(Edit4, Button3);

  connect(Button3, &QPushButton::clicked, this,
          [this] { RunHandler([this] { Button3Click(Button3); }); });
  connect(g, &TStringGrid::drawCell, this,
          [this](int ACol, int ARow, const QRect& Rect) { gDrawCell(g, ACol, ARow, Rect); });
  connect(Edit4, &QLineEdit::textChanged, this,
          [this] { RunHandler([this] { Edit4Change(Edit4); }); });
  UpDown1->SetAssociate(Edit4);
  // Box and grid agree from the start: the box's 2 is the size in force.
  Edit4Change(Edit4);

  move(kWindowPosition);
  resize(kClientSize);
  g->setFocus();
}

void TForm1::Button1Click(QObject* /*Sender*/) {
  using ecc200::GFAdd;
  using ecc200::GFMul;
  // The coefficient of x in (x + 2)(x + 4)(x + 8)(x + 16)(x + 32): 48.
  std::uint8_t sum = 0;
  sum = GFAdd(sum, GFMul(GFMul(2, 4), GFMul(8, 16)));
  sum = GFAdd(sum, GFMul(GFMul(2, 4), GFMul(8, 32)));
  sum = GFAdd(sum, GFMul(GFMul(2, 4), GFMul(16, 32)));
  sum = GFAdd(sum, GFMul(GFMul(2, 8), GFMul(16, 32)));
  sum = GFAdd(sum, GFMul(GFMul(4, 8), GFMul(16, 32)));
  (void)sum;
}

void TForm1::Button2Click(QObject* /*Sender*/) {
  // The check codewords of data 142, 164, 186 in a 10 x 10 symbol: the
  // remainder is 102, 88, 5, 25, 114.
  ecc200::TPloy dividend{0, 0, 0, 0, 0, 186, 164, 142};
  const ecc200::TPloy divisor{228, 48, 15, 111, 62, 1};
  ecc200::TPloy remainder;
  ecc200::PolyMod(dividend, divisor, remainder);
}

void TForm1::Button3Click(QObject* /*Sender*/) {
  const ecc200::TByteArray data = GBKBytes(MemoText(*Memo1));
  ecc200::TByteArray matrix;
  std::int32_t colCount = 0;
  std::int32_t rowCount = 0;
  ecc200::EncodeECC200(data, 0, false, matrix, colCount, rowCount);
  // Worked out before the grid changes, so that grid and hints change together.
  std::shared_ptr<const TModuleHints> hints =
      TModuleHints::ForShown(data, matrix, colCount, rowCount);
  ShowSymbol(*g, matrix, colCount, rowCount, std::move(hints));
}

void TForm1::gDrawCell(QObject* /*Sender*/, int ACol, int ARow, const QRect& Rect) {
  const bool dark = g->Cells(ACol, ARow) == QLatin1String("1");
  g->Canvas()->fillRect(Rect, dark ? Qt::black : Qt::white);
}

void TForm1::Edit4Change(QObject* /*Sender*/) {
  // Text that is no whole number, and sizes a cell cannot have (zero,
  // negative), leave the size as it is, without a message.
  bool isNumber = false;
  const int size = Edit4->text().toInt(&isNumber);
  if (!isNumber || !g->IsCellSize(size)) return;
  g->SetDefaultColWidth(size);
  g->SetDefaultRowHeight(size);
}
