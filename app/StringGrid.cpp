// SPDX-License-Identifier: Apache-2.0
#include "StringGrid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <utility>
#include <vector>

#include "Application.h"
#include "ByteArray.h"

// ---- TGridModel ----

TGridModel::TGridModel(int RowCount, int ColCount, QObject* parent)
    : QAbstractTableModel(parent),
      m_rows(RowCount),
      m_cols(ColCount),
      m_cells(static_cast<std::size_t>(RowCount) * static_cast<std::size_t>(ColCount)) {}

TGridModel::TUpdate::~TUpdate() {
  if (--m_model.m_updating > 0) return;
  const QList<int> roles = std::exchange(m_model.m_changedRoles, {});
  if (!roles.isEmpty() && m_model.m_rows > 0 && m_model.m_cols > 0)
    emit m_model.dataChanged(m_model.index(0, 0),
                             m_model.index(m_model.m_rows - 1, m_model.m_cols - 1), roles);
}

void TGridModel::Changed(int Role) {
  if (!m_changedRoles.contains(Role)) m_changedRoles.append(Role);
}

void TGridModel::SetRowCount(int RowCount) {
  if (RowCount < 0) ecc200::ThrowRangeCheck();
  if (RowCount > m_rows) {
    beginInsertRows({}, m_rows, RowCount - 1);
    m_rows = RowCount;
    m_cells.resize(static_cast<std::size_t>(m_rows) * m_cols);
    endInsertRows();
  } else if (RowCount < m_rows) {
    beginRemoveRows({}, RowCount, m_rows - 1);
    m_rows = RowCount;
    m_cells.resize(static_cast<std::size_t>(m_rows) * m_cols);
    endRemoveRows();
  }
}

void TGridModel::SetColCount(int ColCount) {
  if (ColCount < 0) ecc200::ThrowRangeCheck();
  if (ColCount == m_cols) return;
  // Rows are stored one after the other, so every row moves to its new stride.
  std::vector<QString> cells(static_cast<std::size_t>(m_rows) * ColCount);
  const int kept = std::min(ColCount, m_cols);
  for (int r = 0; r < m_rows; ++r)
    for (int c = 0; c < kept; ++c)
      cells[static_cast<std::size_t>(r) * ColCount + c] = std::move(m_cells[Offset(c, r)]);
  if (ColCount > m_cols) {
    beginInsertColumns({}, m_cols, ColCount - 1);
    m_cols = ColCount;
    m_cells = std::move(cells);
    endInsertColumns();
  } else {
    beginRemoveColumns({}, ColCount, m_cols - 1);
    m_cols = ColCount;
    m_cells = std::move(cells);
    endRemoveColumns();
  }
}

std::size_t TGridModel::Offset(int ACol, int ARow) const {
  if (ACol < 0 || ACol >= m_cols || ARow < 0 || ARow >= m_rows) ecc200::ThrowRangeCheck();
  return static_cast<std::size_t>(ARow) * m_cols + ACol;
}

const QString& TGridModel::Cells(int ACol, int ARow) const { return m_cells[Offset(ACol, ARow)]; }

void TGridModel::SetCells(int ACol, int ARow, const QString& Text) {
  m_cells[Offset(ACol, ARow)] = Text;
  if (m_updating > 0) {
    Changed(Qt::DisplayRole);
    return;
  }
  const QModelIndex cell = index(ARow, ACol);
  emit dataChanged(cell, cell, {Qt::DisplayRole});
}

void TGridModel::SetHints(THintSource Hints) {
  m_hints = std::move(Hints);
  const TUpdate update(*this);
  Changed(Qt::ToolTipRole);
}

int TGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int TGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_cols;
}

QVariant TGridModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  if (role == Qt::DisplayRole) return Cells(index.column(), index.row());
  if (role == Qt::ToolTipRole && m_hints) {
    QString hint = m_hints(index.column(), index.row());
    if (!hint.isEmpty()) return hint;
  }
  return {};
}

Qt::ItemFlags TGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// ---- TStringGrid ----

namespace {

constexpr int kStartCells = 5;
constexpr int kStartCellSize = 4;
constexpr const char* kCellSizeRefused = "单元尺寸超出范围。";

void SetupHeader(QHeaderView& header) {
  header.hide();
  // The minimum (about 26 pixels by default) would silently clamp small cells.
  header.setMinimumSectionSize(1);
  header.setDefaultSectionSize(kStartCellSize);
  header.setSectionResizeMode(QHeaderView::Fixed);
}

}  // namespace

TStringGrid::TStringGrid(QWidget* parent)
    : QTableView(parent), m_model(new TGridModel(kStartCells, kStartCells, this)) {
  setModel(m_model);
  SetupHeader(*horizontalHeader());
  SetupHeader(*verticalHeader());
  setFrameShape(QFrame::NoFrame);
  setShowGrid(false);
  setCornerButtonEnabled(false);
  setTabKeyNavigation(false);  // Tab moves the focus on, not the current cell
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::white);
  setPalette(colours);
}

int TStringGrid::DefaultColWidth() const { return horizontalHeader()->defaultSectionSize(); }
int TStringGrid::DefaultRowHeight() const { return verticalHeader()->defaultSectionSize(); }

bool TStringGrid::IsCellSize(int Size) const {
  return Size >= 1 && Size <= std::min(horizontalHeader()->maximumSectionSize(),
                                       verticalHeader()->maximumSectionSize());
}

void TStringGrid::SetDefaultColWidth(int Width) {
  if (!IsCellSize(Width)) throw TWindowError(kCellSizeRefused);
  horizontalHeader()->setDefaultSectionSize(Width);
}

void TStringGrid::SetDefaultRowHeight(int Height) {
  if (!IsCellSize(Height)) throw TWindowError(kCellSizeRefused);
  verticalHeader()->setDefaultSectionSize(Height);
}

void TStringGrid::DrawCells(QPainter& canvas, int FirstCol, int LastCol, int FirstRow, int LastRow,
                            QPoint Origin) const {
  const QHeaderView& columns = *horizontalHeader();
  const QHeaderView& rows = *verticalHeader();
  // Column spans once, not once per cell.
  std::vector<std::pair<int, int>> spans;
  spans.reserve(static_cast<std::size_t>(LastCol - FirstCol) + 1);
  for (int c = FirstCol; c <= LastCol; ++c)
    spans.emplace_back(Origin.x() + columns.sectionPosition(c), columns.sectionSize(c));
  m_canvas = &canvas;
  const auto reset = qScopeGuard([this] { m_canvas = nullptr; });
  for (int r = FirstRow; r <= LastRow; ++r) {
    const int top = Origin.y() + rows.sectionPosition(r);
    const int height = rows.sectionSize(r);
    for (int c = FirstCol; c <= LastCol; ++c) {
      const auto [left, width] = spans[static_cast<std::size_t>(c - FirstCol)];
      emit drawCell(c, r, QRect(left, top, width, height));
    }
  }
}

void TStringGrid::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  // The grid's own drawing: its background. The cells are painted over it.
  painter.fillRect(event->rect(), palette().base());
  if (RowCount() == 0 || ColCount() == 0) return;
  const QRect area = event->rect();
  const int firstRow = rowAt(area.top());
  const int firstCol = columnAt(area.left());
  if (firstRow < 0 || firstCol < 0) return;
  const int bottomRow = rowAt(area.bottom());
  const int rightCol = columnAt(area.right());
  const int lastRow = bottomRow < 0 ? RowCount() - 1 : bottomRow;
  const int lastCol = rightCol < 0 ? ColCount() - 1 : rightCol;
  DrawCells(painter, firstCol, lastCol, firstRow, lastRow,
            QPoint(-horizontalOffset(), -verticalOffset()));
}

QImage TStringGrid::SymbolImage(int Quiet) const {
  const int width = DefaultColWidth();
  const int height = DefaultRowHeight();
  const qint64 imageWidth = qint64(ColCount() + 2 * Quiet) * width;
  const qint64 imageHeight = qint64(RowCount() + 2 * Quiet) * height;
  // Far beyond any screen: refuse before QImage tries to allocate it.
  constexpr qint64 kMaxPixels = qint64(1) << 28;
  if (imageWidth * imageHeight > kMaxPixels || imageWidth > kMaxPixels || imageHeight > kMaxPixels)
    throw TWindowError("图像太大，无法复制。");
  QImage image(int(imageWidth), int(imageHeight), QImage::Format_RGB32);
  image.fill(Qt::white);
  if (RowCount() > 0 && ColCount() > 0) {
    QPainter painter(&image);
    DrawCells(painter, 0, ColCount() - 1, 0, RowCount() - 1, QPoint(Quiet * width, Quiet * height));
  }
  return image;
}

void TStringGrid::CopySymbolToClipboard() const {
  constexpr int kQuietModules = 2;
  QGuiApplication::clipboard()->setImage(SymbolImage(kQuietModules));
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    RunHandler([this] { CopySymbolToClipboard(); });
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}
