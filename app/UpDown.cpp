// SPDX-License-Identifier: Apache-2.0
#include "UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace {

QToolButton* MakeArrowButton(QWidget* parent, Qt::ArrowType arrow, const char* name) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setArrowType(arrow);
  button->setAutoRepeat(true);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent),
      m_up(MakeArrowButton(this, Qt::UpArrow, "up")),
      m_down(MakeArrowButton(this, Qt::DownArrow, "down")) {
  setFocusPolicy(Qt::NoFocus);
  connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
  connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

int TUpDown::Clamp(int Value) const { return std::clamp(Value, m_min, m_max); }

void TUpDown::SetRange(int Min, int Max) {
  m_min = Min;
  m_max = std::max(Min, Max);
  SetPosition(m_position);
}

void TUpDown::SetPosition(int Position) {
  m_position = Clamp(Position);
  WritePosition();
}

void TUpDown::WritePosition() {
  const QString text = QString::number(m_position);
  if (m_associate && m_associate->text() != text) m_associate->setText(text);
}

void TUpDown::SetAssociate(QLineEdit* Associate) {
  if (m_associate) m_associate->removeEventFilter(this);
  m_associate = Associate;
  if (m_associate) m_associate->installEventFilter(this);
  WritePosition();
}

void TUpDown::Step(int Steps) {
  if (m_associate) {
    bool isNumber = false;
    const int shown = m_associate->text().toInt(&isNumber);
    if (isNumber) m_position = Clamp(shown);
  }
  const long long next =
      static_cast<long long>(m_position) + static_cast<long long>(Steps) * m_increment;
  SetPosition(static_cast<int>(std::clamp<long long>(next, m_min, m_max)));
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_associate && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      Step(key == Qt::Key_Up ? 1 : -1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TUpDown::resizeEvent(QResizeEvent* event) {
  const int upper = height() / 2;
  m_up->setGeometry(0, 0, width(), upper);
  m_down->setGeometry(0, upper, width(), height() - upper);
  QWidget::resizeEvent(event);
}
