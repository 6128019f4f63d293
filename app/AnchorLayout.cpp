// SPDX-License-Identifier: Apache-2.0
#include "AnchorLayout.h"

#include <QWidget>
#include <QWidgetItem>
#include <algorithm>

TAnchorLayout::TAnchorLayout(QWidget* parent, QSize DesignSize)
    : QLayout(parent), m_designSize(DesignSize) {
  setContentsMargins(0, 0, 0, 0);
}

TAnchorLayout::~TAnchorLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void TAnchorLayout::AddWidget(QWidget* widget, TAnchors Anchors) {
  addChildWidget(widget);
  m_items.append({new QWidgetItem(widget), widget->geometry(), Anchors});
  invalidate();
}

namespace {

// One axis: the start and length of a span whose near and far ends are
// anchored or not, when the parent grows by delta.
std::pair<int, int> PlaceSpan(int start, int length, bool nearAnchored, bool farAnchored,
                              int delta) {
  if (nearAnchored && farAnchored) return {start, std::max(0, length + delta)};
  if (farAnchored) return {start + delta, length};
  return {start, length};
}

}  // namespace

QRect TAnchorLayout::Place(const QRect& Design, TAnchors Anchors, QSize ParentSize) const {
  const auto [x, width] =
      PlaceSpan(Design.x(), Design.width(), Anchors.testFlag(TAnchorKind::akLeft),
                Anchors.testFlag(TAnchorKind::akRight), ParentSize.width() - m_designSize.width());
  const auto [y, height] = PlaceSpan(
      Design.y(), Design.height(), Anchors.testFlag(TAnchorKind::akTop),
      Anchors.testFlag(TAnchorKind::akBottom), ParentSize.height() - m_designSize.height());
  return {x, y, width, height};
}

void TAnchorLayout::addItem(QLayoutItem* item) {
  m_items.append({item, item->geometry(), kLeftTop});
}

int TAnchorLayout::count() const { return static_cast<int>(m_items.size()); }

QLayoutItem* TAnchorLayout::itemAt(int index) const {
  return index >= 0 && index < m_items.size() ? m_items[index].item : nullptr;
}

QLayoutItem* TAnchorLayout::takeAt(int index) {
  if (index < 0 || index >= m_items.size()) return nullptr;
  return m_items.takeAt(index).item;
}

QSize TAnchorLayout::sizeHint() const { return m_designSize; }

QSize TAnchorLayout::minimumSize() const { return {0, 0}; }

void TAnchorLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  for (const TItem& entry : m_items) {
    const QRect placed = Place(entry.design, entry.anchors, rect.size()).translated(rect.topLeft());
    // Widgets take the rectangle as it is: a layout item would bound it by
    // the widget's size hint and policy (a push button's height, for one).
    if (QWidget* widget = entry.item->widget())
      widget->setGeometry(placed);
    else
      entry.item->setGeometry(placed);
  }
}
