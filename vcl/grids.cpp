/*
 * Draws a table of texts by hand and keeps its current cell, selection and scroll position in
 * step. Keys, clicks, SetCol and SetRow go through MoveCurrent, which clamps the cell, shrinks the
 * selection to it and scrolls by SetTopRow; the scroll bar calls SetTopRow directly. Painting and
 * hit tests share one mapping between rows and screen lines, based on topRow_. While updating_ is
 * not zero, texts and current cell still change, but scrolling to that cell and repainting wait
 * for the outermost EndUpdate.
 */
#include "vcl/grids.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

namespace {

const wchar_t kGridClass[] = L"TStringGrid";
constexpr int kTextIndent  = 2;

}  // namespace

// cells_ is declared before colWidths_ and so is built first: its row length must come from the
// parameter, since ColCount() would read a vector not yet constructed.
TStringGrid::TStringGrid(TWinControl* parent, const char* name, TBounds bounds, const std::vector<int>& colWidths,
                         int rowCount, const TLook& look)
    : TControl(parent, name, bounds, look),
      cells_(rowCount, std::vector<AnsiString>(colWidths.size())),
      colWidths_(colWidths) {
    CreateWindowOf(kGridClass, WS_TABSTOP | WS_VSCROLL, WS_EX_CLIENTEDGE);
}

void TStringGrid::PrepareWindowClass() { RegisterWindowClassOnce(kGridClass); }

void TStringGrid::HandleCreated() { UpdateScrollBar(); }

// Windows gives the same number to every program that registers this string, so another process
// can ask for the current cell too. The static registers it once.
UINT TStringGrid::CurrentCellMessage() {
    static const UINT message = RegisterWindowMessageW(L"TStringGrid.CurrentCell");
    return message;
}

// MoveCurrent pulls the current cell back when its row is gone: cut from 10 rows to 4, current row
// 8 becomes 3. Changed must still follow, because the scroll range depends on the row count even
// where the top row stays.
void TStringGrid::SetRowCount(int count) {
    cells_.resize(count, std::vector<AnsiString>(ColCount()));
    MoveCurrent(current_.x, current_.y);
    Changed();
}

const AnsiString& TStringGrid::Cell(int col, int row) const { return cells_.at(row).at(col); }

void TStringGrid::SetCell(int col, int row, AnsiString text) {
    cells_.at(row).at(col) = std::move(text);
    RECT rect;
    // CellRect must come last: it fills rect, and a cell that is scrolled out needs no repainting.
    if (!updating_ && HandleAllocated() && CellRect(col, row, rect)) Invalidate(&rect);
}

// Each call must pair with one BeginUpdate. The top row is worked out only now, from the final
// rows; it is set directly because the scroll bar and picture must be refreshed even if it has not
// moved.
void TStringGrid::EndUpdate() {
    if (--updating_ > 0) return;
    topRow_       = ClampedTopRow(currentMoved_ ? TopRowShowing(current_.y) : topRow_);
    currentMoved_ = false;
    UpdateScrollBar();
    Invalidate();
}

void TStringGrid::SetCol(int col) { MoveCurrent(col, current_.y); }
void TStringGrid::SetRow(int row) { MoveCurrent(current_.x, row); }

// The anchor may lie on any side of the current cell, so the corners are sorted: current (3, 5)
// with anchor (1, 2) gives columns 1 to 3, rows 2 to 5.
TGridRect TStringGrid::Selection() const {
    return {std::min(current_.x, anchor_.x), std::min(current_.y, anchor_.y), std::max(current_.x, anchor_.x),
            std::max(current_.y, anchor_.y)};
}

// Separators stand only between items and the fixed cells are included: two rows of two give
// "a\tb\r\nc\td".
AnsiString TStringGrid::CellsText() const {
    AnsiString text;
    for (size_t row = 0; row < cells_.size(); ++row) {
        if (row > 0) text += "\r\n";
        for (size_t col = 0; col < cells_[row].size(); ++col) {
            if (col > 0) text += '\t';
            text += cells_[row][col];
        }
    }
    return text;
}

// Columns from the left edge: each cell is followed by a line of one pixel.
int TStringGrid::ColLeft(int col) const {
    // With widths 40 and 60, column 1 starts at 41 and the grid ends at 102, which is
    // ColLeft(ColCount()).
    int left = 0;
    for (int c = 0; c < col; ++c) left += colWidths_[c] + 1;
    return left;
}

// Counts whole lines only: a client height of 130 holds 5 lines of 25, so 4 data rows. At least 1
// is returned, so that paging still moves in a very low window.
int TStringGrid::VisibleDataRows() const { return std::max(1, ClientHeight() / LineHeight() - FixedRows()); }

int TStringGrid::ScreenLine(int row) const {
    if (row < FixedRows()) return row;
    return row >= topRow_ ? FixedRows() + row - topRow_ : -1;
}

int TStringGrid::RowOnLine(int line) const { return line < FixedRows() ? line : topRow_ + line - FixedRows(); }

RECT TStringGrid::CellRectOnLine(int col, int line) const {
    const int left = ColLeft(col), top = line * LineHeight();
    return {left, top, left + colWidths_[col], top + kRowHeight};
}

// A row only partly visible at the bottom still counts as in view. When the row is hidden above,
// rect is left unset.
bool TStringGrid::CellRect(int col, int row, RECT& rect) const {
    const int line = ScreenLine(row);
    if (line < 0) return false;
    rect = CellRectOnLine(col, line);
    return rect.top < ClientHeight();
}

bool TStringGrid::IsDataCellAt(int x, int y) const {
    const int lines = y / LineHeight();
    return x >= ColLeft(FixedCols()) && x < ColLeft(ColCount()) && lines >= FixedRows() &&
           topRow_ + lines - FixedRows() < RowCount();
}

// During a drag the point may lie outside the window, even at negative coordinates. With topRow_ 5
// and 4 visible rows, y = 500 is cut to the last visible line and gives row 8, so a drag never
// scrolls.
POINT TStringGrid::DataCellAt(int x, int y) const {
    int col = FixedCols();
    while (col < ColCount() - 1 && x >= ColLeft(col + 1)) ++col;
    int line = std::max(y / LineHeight() - FixedRows(), 0);
    line     = std::min(line, VisibleDataRows() - 1);
    return {col, std::min(topRow_ + line, RowCount() - 1)};
}

// Takes any column and row, so callers need not check theirs. With no data rows the lower bound
// wins and the current row is 1, a row that does not exist; CurrentCellExists tells the two cases
// apart.
void TStringGrid::MoveCurrent(int col, int row) {
    current_.x = std::clamp(col, FixedCols(), std::max(FixedCols(), ColCount() - 1));
    current_.y = std::clamp(row, FixedRows(), std::max(FixedRows(), RowCount() - 1));
    anchor_    = current_;
    if (updating_) {
        currentMoved_ = true;
        return;
    }
    SetTopRow(TopRowShowing(current_.y));
    Invalidate();
}

// With topRow_ 1 and 5 visible rows, row 8 gives 8 - 5 + 1 = 4, so it becomes the last row shown.
int TStringGrid::TopRowShowing(int row) const {
    if (row < topRow_) return row;
    if (row >= topRow_ + VisibleDataRows()) return row - VisibleDataRows() + 1;
    return topRow_;
}

int TStringGrid::ClampedTopRow(int row) const {
    // The last page stays full: 20 rows with 5 visible stop at top row 15, showing 15 to 19. When
    // all rows fit, the top row is 1.
    const int lastTop = std::max(FixedRows(), RowCount() - VisibleDataRows());
    return std::clamp(row, FixedRows(), lastTop);
}

void TStringGrid::SetTopRow(int row) {
    const int top = ClampedTopRow(row);
    // An unchanged top row leaves the scroll bar alone, so a caller that changed the row count or
    // the height must update it as well, as Changed does.
    if (top == topRow_) return;
    topRow_ = top;
    UpdateScrollBar();
    Invalidate();
}

// The scroll bar shows only while some data rows do not fit. It is set, and
// drawn again, only when it changes.
void TStringGrid::UpdateScrollBar() {
    // Before the window exists there is nothing to set; HandleCreated calls this again.
    if (!handle_) return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask  = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin   = FixedRows();
    info.nMax   = std::max(FixedRows(), RowCount() - 1);
    // Windows lets the position reach nMax - nPage + 1, which for 20 rows and 5 visible is 19 - 5
    // + 1 = 15, the same limit as in ClampedTopRow.
    info.nPage  = VisibleDataRows();
    info.nPos   = topRow_;
    SCROLLINFO shown{};
    shown.cbSize    = sizeof(shown);
    shown.fMask     = info.fMask;
    const bool same = GetScrollInfo(handle_, SB_VERT, &shown) && shown.nMin == info.nMin && shown.nMax == info.nMax &&
                      shown.nPage == info.nPage && shown.nPos == info.nPos;
    if (!same) SetScrollInfo(handle_, SB_VERT, &info, TRUE);
}

void TStringGrid::Changed() {
    if (updating_) return;
    SetTopRow(topRow_);
    UpdateScrollBar();
    Invalidate();
}

void TStringGrid::Invalidate(const RECT* rect) {
    // No erasing is asked for, since Paint covers the whole client area.
    if (!updating_ && handle_) InvalidateRect(handle_, rect, FALSE);
}

LRESULT TStringGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The number is known only at run time, so it cannot be a case label. Column and row are each
    // cut to 16 bits.
    if (message == CurrentCellMessage()) return MAKELRESULT(current_.x, current_.y);
    switch (message) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
            Changed();
            return 0;
        case WM_GETDLGCODE:
            // Without this answer, dialog key handling would use the arrows to move between
            // controls.
            return DLGC_WANTARROWS;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // The focus rectangle appears or goes with the focus.
            Invalidate();
            return 0;
        case WM_KEYDOWN:
            KeyDown(wParam);
            return 0;
        case WM_LBUTTONDOWN: {
            ::SetFocus(handle_);
            const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
            if (!IsDataCellAt(x, y)) return 0;
            const POINT cell = DataCellAt(x, y);
            MoveCurrent(cell.x, cell.y);
            selecting_ = true;
            // Capture keeps the moves coming when the mouse leaves the window during the drag.
            SetCapture(handle_);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (selecting_) {
                // Only the anchor follows the mouse; the current cell stays where the button went
                // down.
                anchor_ = DataCellAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
                Invalidate();
            }
            return 0;
        case WM_LBUTTONUP:
            // ReleaseCapture brings WM_CAPTURECHANGED, which ends the drag; losing the capture in
            // another way ends it there too.
            if (selecting_) ReleaseCapture();
            return 0;
        case WM_CAPTURECHANGED:
            selecting_ = false;
            return 0;
        case WM_VSCROLL:
            VerticalScroll(LOWORD(wParam));
            return 0;
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(ToWide(CellsText()).size());
        case WM_GETTEXT:
            return CopyText(wParam, lParam);
        default:
            return DefaultProc(message, wParam, lParam);
    }
}

LRESULT TStringGrid::CopyText(WPARAM size, LPARAM buffer) const {
    // The size includes the closing null, so size - 1 below would wrap round for 0. A size of 5
    // copies at most 4 characters.
    if (size == 0) return 0;
    const std::wstring text = ToWide(CellsText());
    const size_t count      = std::min<size_t>(text.size(), size - 1);
    auto* target            = reinterpret_cast<wchar_t*>(buffer);
    std::copy_n(text.begin(), count, target);
    target[count] = L'\0';
    return static_cast<LRESULT>(count);
}

// Arrows move by one cell, PageUp and PageDown by a screenful of rows, Home and
// End to the first and last column, and with Ctrl to the first and last row.
void TStringGrid::KeyDown(WPARAM key) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const int page     = VisibleDataRows();
    const int lastCol = ColCount() - 1, lastRow = RowCount() - 1;
    // The target may run outside the grid, as with PageUp from row 2; MoveCurrent clamps it.
    POINT to = current_;
    switch (key) {
        case VK_LEFT:
            to.x -= 1;
            break;
        case VK_RIGHT:
            to.x += 1;
            break;
        case VK_UP:
            to.y -= 1;
            break;
        case VK_DOWN:
            to.y += 1;
            break;
        case VK_PRIOR:
            to.y -= page;
            break;
        case VK_NEXT:
            to.y += page;
            break;
        case VK_HOME:
            if (control)
                to.y = FixedRows();
            else
                to.x = FixedCols();
            break;
        case VK_END:
            if (control)
                to.y = lastRow;
            else
                to.x = lastCol;
            break;
        default:
            // Other keys must not reach MoveCurrent, which would shrink the selection to one cell.
            return;
    }
    MoveCurrent(to.x, to.y);
}

void TStringGrid::VerticalScroll(WORD request) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    // The message itself carries only 16 bits of the thumb position; nTrackPos has all 32.
    info.fMask  = SIF_TRACKPOS;
    GetScrollInfo(handle_, SB_VERT, &info);
    const int page = VisibleDataRows();
    switch (request) {
        case SB_LINEUP:
            SetTopRow(topRow_ - 1);
            break;
        case SB_LINEDOWN:
            SetTopRow(topRow_ + 1);
            break;
        case SB_PAGEUP:
            SetTopRow(topRow_ - page);
            break;
        case SB_PAGEDOWN:
            SetTopRow(topRow_ + page);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            SetTopRow(info.nTrackPos);
            break;
        case SB_TOP:
            SetTopRow(FixedRows());
            break;
        case SB_BOTTOM:
            // One past the last row on purpose: SetTopRow clamps it to the last full page.
            SetTopRow(RowCount());
            break;
        default:
            break;
    }
}

// Draws everything into a memory bitmap and copies it over in one step, so no half-drawn state
// flickers on the screen.
void TStringGrid::Paint() {
    PAINTSTRUCT paint;
    HDC screen = BeginPaint(handle_, &paint);
    RECT client;
    GetClientRect(handle_, &client);
    HDC dc            = CreateCompatibleDC(screen);
    HBITMAP bitmap    = CreateCompatibleBitmap(screen, std::max(1L, client.right), std::max(1L, client.bottom));
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont   = SelectObject(dc, Font());
    SetBkMode(dc, TRANSPARENT);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));

    HBRUSH line = GetSysColorBrush(COLOR_BTNSHADOW);
    // Runs on to a last line that is only partly visible, which VisibleDataRows does not count.
    for (int screenLine = 0; screenLine * LineHeight() < client.bottom; ++screenLine) {
        const int row = RowOnLine(screenLine);
        if (row >= RowCount()) break;
        for (int col = 0; col < ColCount(); ++col) {
            const RECT rect = CellRectOnLine(col, screenLine);
            if (rect.left >= client.right) break;
            PaintCell(dc, col, row, rect);
            RECT right{rect.right, rect.top, rect.right + 1, rect.bottom + 1};
            // One pixel wider than the cell, so that it also fills the corner where the lines
            // meet.
            RECT bottom{rect.left, rect.bottom, rect.right + 1, rect.bottom + 1};
            FillRect(dc, &right, line);
            FillRect(dc, &bottom, line);
        }
    }
    RECT focus;
    if (GetFocus() == handle_ && CurrentCellExists() && CellRect(current_.x, current_.y, focus))
        DrawFocusRect(dc, &focus);

    BitBlt(screen, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    // The old objects go back first: a bitmap still selected into a device context cannot be
    // deleted.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EndPaint(handle_, &paint);
}

// Fixed cells in the button face, selected ones highlighted, the others plain.
void TStringGrid::PaintCell(HDC dc, int col, int row, const RECT& rect) const {
    const TGridRect selection = Selection();
    const bool fixed          = col < FixedCols() || row < FixedRows();
    const bool selected =
        !fixed && col >= selection.Left && col <= selection.Right && row >= selection.Top && row <= selection.Bottom;
    const int background = fixed ? COLOR_BTNFACE : selected ? COLOR_HIGHLIGHT : COLOR_WINDOW;
    const int foreground = fixed ? COLOR_BTNTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
    FillRect(dc, &rect, GetSysColorBrush(background));
    SetTextColor(dc, GetSysColor(foreground));
    RECT text{rect.left + kTextIndent, rect.top, rect.right, rect.bottom};
    // DT_NOPREFIX shows an "&" in a cell as it is, instead of underlining the next letter.
    DrawTextW(dc, ToWide(cells_[row][col]).c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}
