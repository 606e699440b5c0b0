// The string grid: a custom-drawn table of texts with a fixed first row and
// first column, a current cell and a selected range of cells; no editing.
#pragma once

#include <vector>

#include "vcl/controls.h"

// A range of cells, columns Left to Right and rows Top to Bottom, inclusive.
struct TGridRect {
    int Left   = 0;
    int Top    = 0;
    int Right  = 0;
    int Bottom = 0;
};

class TStringGrid : public TControl {
public:
    // One column per width; every row starts empty.
    TStringGrid(TWinControl* parent, const char* name, TBounds bounds, const std::vector<int>& colWidths, int rowCount,
                const TLook& look = {});

    int ColCount() const { return static_cast<int>(colWidths_.size()); }
    int RowCount() const { return static_cast<int>(cells_.size()); }
    // Keeps the cells of the rows that stay; rows added later start empty.
    void SetRowCount(int count);
    int FixedCols() const { return 1; }
    int FixedRows() const { return 1; }

    // Out-of-range cells raise std::out_of_range.
    const AnsiString& Cell(int col, int row) const;
    void SetCell(int col, int row, AnsiString text);
    int ColWidth(int col) const { return colWidths_.at(col); }
    int DefaultRowHeight() const { return kRowHeight; }

    // The current cell; setting it selects that cell alone and scrolls it into view.
    int Col() const { return current_.x; }
    int Row() const { return current_.y; }
    void SetCol(int col);
    void SetRow(int row);
    TGridRect Selection() const;
    // Whether the current cell is one of the grid's cells, which it is not
    // while there are no data rows; only then it has the focus rectangle.
    bool CurrentCellExists() const { return current_.x < ColCount() && current_.y < RowCount(); }
    // The first data row shown below the fixed row.
    int TopRow() const { return topRow_; }
    bool TabStop() const override { return true; }

    // Between the two, changes of rows and cells are only recorded; the scroll
    // bar and the picture follow once, when the outermost update ends.
    void BeginUpdate() { ++updating_; }
    void EndUpdate();

    // Every cell, cells joined by tab and rows by CR LF: the window text of the grid.
    AnsiString CellsText() const;
    // The registered message answered with MAKELRESULT(col, row) of the current cell.
    static UINT CurrentCellMessage();

protected:
    void PrepareWindowClass() override;
    void HandleCreated() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static constexpr int kRowHeight = 24;

    int LineHeight() const { return kRowHeight + 1; }
    int ColLeft(int col) const;
    int VisibleDataRows() const;
    // The line of the screen that shows the row, from 0; -1 when it is scrolled out above.
    int ScreenLine(int row) const;
    int RowOnLine(int line) const;
    RECT CellRectOnLine(int col, int line) const;
    // False when the cell is scrolled out of view.
    bool CellRect(int col, int row, RECT& rect) const;
    bool IsDataCellAt(int x, int y) const;
    // The cell under a client point, clamped to the data cells.
    POINT DataCellAt(int x, int y) const;
    void MoveCurrent(int col, int row);
    // The top row that shows the row, moving the rows shown as little as possible.
    int TopRowShowing(int row) const;
    int ClampedTopRow(int row) const;
    void SetTopRow(int row);
    void UpdateScrollBar();
    void Changed();
    void Invalidate(const RECT* rect = nullptr);

    void Paint();
    void PaintCell(HDC dc, int col, int row, const RECT& rect) const;
    void KeyDown(WPARAM key);
    void VerticalScroll(WORD request);
    LRESULT CopyText(WPARAM size, LPARAM buffer) const;

    std::vector<std::vector<AnsiString>> cells_;  // [row][col]
    std::vector<int> colWidths_;
    POINT current_{1, 1};
    POINT anchor_{1, 1};  // the other corner of the selection
    int topRow_        = 1;
    bool selecting_    = false;
    int updating_      = 0;
    bool currentMoved_ = false;  // during an update
};

// Holds an update of the grid for the scope, ending it on the way out as well.
class TGridUpdate {
public:
    explicit TGridUpdate(TStringGrid* grid) : grid_(grid) { grid_->BeginUpdate(); }
    ~TGridUpdate() { grid_->EndUpdate(); }
    TGridUpdate(const TGridUpdate&)            = delete;
    TGridUpdate& operator=(const TGridUpdate&) = delete;

private:
    TStringGrid* grid_;
};
