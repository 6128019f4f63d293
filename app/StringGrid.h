// SPDX-License-Identifier: Apache-2.0
// A grid of text cells whose painting belongs to its owner.
//
// TGridModel keeps the texts, row after row, and gives each cell's tooltip
// from a hint source when one is set; TStringGrid shows them with
// every cell of one size, and paints the visible cells in one pass: it fills
// its background, then emits drawCell for each cell with the cell's rectangle,
// while Canvas() is the painter of that pass.
#pragma once

#include <QAbstractTableModel>
#include <QImage>
#include <QList>
#include <QString>
#include <QTableView>
#include <functional>
#include <vector>

class TGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  TGridModel(int RowCount, int ColCount, QObject* parent = nullptr);

  int RowCount() const { return m_rows; }
  int ColCount() const { return m_cols; }
  // New rows and columns hold empty texts; the texts of cells that stay are kept.
  void SetRowCount(int RowCount);
  void SetColCount(int ColCount);

  // The text of the cell at column ACol and row ARow; both are checked.
  const QString& Cells(int ACol, int ARow) const;
  void SetCells(int ACol, int ARow, const QString& Text);

  // The tooltip of the cell at column ACol and row ARow, asked for only when
  // a tooltip is about to show. Without a source (or with an empty hint) a
  // cell has no tooltip. The source is called from Qt's event loop: it must
  // not throw.
  using THintSource = std::function<QString(int ACol, int ARow)>;
  void SetHints(THintSource Hints);

  // While an update is open, SetCells and SetHints collect their changes;
  // closing the last update reports one change of the whole grid.
  class TUpdate {
   public:
    explicit TUpdate(TGridModel& model) : m_model(model) { ++m_model.m_updating; }
    ~TUpdate();
    TUpdate(const TUpdate&) = delete;
    TUpdate& operator=(const TUpdate&) = delete;

   private:
    TGridModel& m_model;
  };

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  std::size_t Offset(int ACol, int ARow) const;
  // Notes a change of Role for the whole grid, reported when the update closes.
  void Changed(int Role);

  int m_rows = 0;
  int m_cols = 0;
  std::vector<QString> m_cells;  // m_rows x m_cols, row after row
  THintSource m_hints;
  int m_updating = 0;
  QList<int> m_changedRoles;  // collected while an update is open
};

class TStringGrid : public QTableView {
  Q_OBJECT

 public:
  explicit TStringGrid(QWidget* parent = nullptr);

  TGridModel& Model() const { return *m_model; }
  int RowCount() const { return m_model->RowCount(); }
  int ColCount() const { return m_model->ColCount(); }
  void SetRowCount(int RowCount) { m_model->SetRowCount(RowCount); }
  void SetColCount(int ColCount) { m_model->SetColCount(ColCount); }
  const QString& Cells(int ACol, int ARow) const { return m_model->Cells(ACol, ARow); }

  // The size of every cell in pixels. A size that IsCellSize refuses raises
  // TWindowError and changes nothing.
  int DefaultColWidth() const;
  int DefaultRowHeight() const;
  void SetDefaultColWidth(int Width);
  void SetDefaultRowHeight(int Height);
  // A cell is at least 1 pixel and at most the largest section a header holds.
  bool IsCellSize(int Size) const;

  // The painter of the pass that is drawing cells, otherwise null.
  QPainter* Canvas() const { return m_canvas; }

  // Every cell drawn as it is on the screen, inside a light margin of Quiet
  // cells on each side.
  QImage SymbolImage(int Quiet) const;

 signals:
  // One cell to paint: column, row, and its rectangle on Canvas().
  void drawCell(int ACol, int ARow, const QRect& Rect) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Emits drawCell for the cells in columns FirstCol..LastCol and rows
  // FirstRow..LastRow, cell (0, 0) at Origin, with Canvas() set to canvas.
  void DrawCells(QPainter& canvas, int FirstCol, int LastCol, int FirstRow, int LastRow,
                 QPoint Origin) const;
  void CopySymbolToClipboard() const;

  TGridModel* m_model;
  mutable QPainter* m_canvas = nullptr;
};
