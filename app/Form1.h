// SPDX-License-Identifier: Apache-2.0
// The program's one window: a text box, a module-size box with its spin
// control, a button that encodes the text as an ECC200 symbol, and the grid
// that shows the symbol one cell per module.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TStringGrid;
class TUpDown;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  // The components, in their declaration order.
  TStringGrid* g;
  QWidget* Panel1;
  QLabel* Label1;
  QPlainTextEdit* Memo1;
  QLineEdit* Edit4;
  QLabel* Label2;
  TUpDown* UpDown1;
  QPushButton* Button3;
  QLabel* Label3;

  // The event handlers, in their declaration order. Button1Click and
  // Button2Click belong to no control: they work the two examples of field
  // arithmetic and discard the results.
  void Button1Click(QObject* Sender);
  void Button2Click(QObject* Sender);
  // Encodes the text of Memo1 and shows the symbol in g, with a tooltip for
  // each module that says which bit of which codeword it is.
  void Button3Click(QObject* Sender);
  // Paints one cell of g: black for the text "1", white for any other.
  void gDrawCell(QObject* Sender, int ACol, int ARow, const QRect& Rect);
  // Applies Edit4's whole number as g's cell width and height.
  void Edit4Change(QObject* Sender);
};
