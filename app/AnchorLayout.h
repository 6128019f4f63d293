// SPDX-License-Identifier: Apache-2.0
// A layout that keeps each widget's distance to chosen edges of its parent.
//
// Every widget is placed at a design rectangle inside a parent of a design
// size. When the parent is resized, an edge of the widget that is anchored to
// the same edge of the parent moves with that edge; a widget anchored to both
// left and right (or top and bottom) stretches, one anchored to neither side
// keeps its position on that axis.
#pragma once

#include <QFlags>
#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

enum class TAnchorKind { akLeft = 0x1, akTop = 0x2, akRight = 0x4, akBottom = 0x8 };
Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(TAnchors)

inline constexpr TAnchors kLeftTop{TAnchorKind::akLeft, TAnchorKind::akTop};
inline constexpr TAnchors kLeftBottom{TAnchorKind::akLeft, TAnchorKind::akBottom};
inline constexpr TAnchors kRightBottom{TAnchorKind::akRight, TAnchorKind::akBottom};
inline constexpr TAnchors kAllEdges{TAnchorKind::akLeft, TAnchorKind::akTop, TAnchorKind::akRight,
                                    TAnchorKind::akBottom};

class TAnchorLayout : public QLayout {
 public:
  TAnchorLayout(QWidget* parent, QSize DesignSize);
  ~TAnchorLayout() override;

  // Places widget at its current geometry, taken as its design rectangle.
  void AddWidget(QWidget* widget, TAnchors Anchors);

  // The rectangle of a design rectangle in a parent of the given size.
  QRect Place(const QRect& Design, TAnchors Anchors, QSize ParentSize) const;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;

 private:
  struct TItem {
    QLayoutItem* item;
    QRect design;
    TAnchors anchors;
  };
  QSize m_designSize;
  QList<TItem> m_items;
};
