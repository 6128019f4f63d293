// SPDX-License-Identifier: Apache-2.0
// An up-down spin control bound to a single-line edit box.
//
// Two arrow buttons step a position between a minimum and a maximum, without
// wrapping round, and write it in decimal digits into the bound box whenever
// it differs from the box's text. A step starts from the box's number when
// the box holds a whole number (brought into range), otherwise from the last
// position. The Up and Down keys in the box step it too. The box itself
// accepts any text; the buttons take no focus, so Tab passes the control by.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

class TUpDown : public QWidget {
  Q_OBJECT

 public:
  explicit TUpDown(QWidget* parent = nullptr);

  int Min() const { return m_min; }
  int Max() const { return m_max; }
  int Increment() const { return m_increment; }
  int Position() const { return m_position; }
  void SetRange(int Min, int Max);
  void SetPosition(int Position);

  // Binds the control to Associate and writes the position into it.
  void SetAssociate(QLineEdit* Associate);

  QToolButton* UpButton() const { return m_up; }
  QToolButton* DownButton() const { return m_down; }

  // One step up (Steps = 1) or down (Steps = -1).
  void Step(int Steps);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int Clamp(int Value) const;
  void WritePosition();

  int m_min = 0;
  int m_max = 100;
  int m_increment = 1;
  int m_position = 0;
  QLineEdit* m_associate = nullptr;
  QToolButton* m_up;
  QToolButton* m_down;
};
