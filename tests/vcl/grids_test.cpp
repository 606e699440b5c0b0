// The string grid as a control: the keys, the mouse, its scroll bar and its window text.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "support/testsupport.h"
#include "vcl/forms.h"
#include "vcl/grids.h"

namespace {

// A shown grid of seven columns, a header row and 40 data rows.
class StringGridTest : public ::testing::Test {
protected:
    void SetUp() override { form_.Show(); }
    void TearDown() override { form_.Hide(); }

    // Sends the key straight to the grid's window, so the grid needs no focus. WM_KEYDOWN does not
    // say whether Ctrl is held, so the Ctrl entry of this thread's key table is set to 0x80, the
    // "down" bit, for the length of the call and then cleared, or the next key would count as a
    // Ctrl combination.
    void Key(WPARAM key, bool control = false) const {
        BYTE state[256];
        GetKeyboardState(state);
        state[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(state);
        SendMessageW(grid_->Handle(), WM_KEYDOWN, key, 0);
        state[VK_CONTROL] = 0;
        SetKeyboardState(state);
    }

    // A point inside the cell on the screen.
    LPARAM CellPoint(int col, int row) const {
        // Starts 5 pixels inside column 0 and adds the width and one line pixel of each column to
        // the left: with widths 64 and 69, column 2 gives 5 + 65 + 70 = 140.
        int x = 5;
        for (int c = 0; c < col; ++c) x += grid_->ColWidth(c) + 1;
        // The header stays on top however far the grid is scrolled, and row TopRow() lies right
        // under it. With TopRow() 1, row 3 is three row heights down; with TopRow() 3 it is one.
        const int y = (row == 0 ? 0 : row - grid_->TopRow() + 1) * (grid_->DefaultRowHeight() + 1) + 5;
        return MAKELPARAM(x, y);
    }

    // Asks by window message alone, without the object's accessors. The answer packs the column in
    // the low word and the row in the high word.
    POINT CurrentCellFromOutside() const {
        const LRESULT cell = SendMessageW(grid_->Handle(), TStringGrid::CurrentCellMessage(), 0, 0);
        return {LOWORD(cell), HIWORD(cell)};
    }

    bool HasScrollBar() const { return GetWindowLongW(grid_->Handle(), GWL_STYLE) & WS_VSCROLL; }

    TForm form_{"StringGridForm", "Таблица", {0, 0, 880, 360}};
    // Must stay below form_, which its initializer uses: members are built in the order of
    // declaration.
    TStringGrid* grid_ =
        new TStringGrid(&form_, "StringGrid1", {8, 8, 848, 306}, {64, 69, 247, 96, 96, 135, 112}, 41);
};

TEST_F(StringGridTest, KeysMoveTheCurrentCellWithinTheDataCells) {
    // Without this answer a dialog-style message loop would use the arrow keys to move the focus
    // between controls.
    EXPECT_EQ(DLGC_WANTARROWS, SendMessageW(grid_->Handle(), WM_GETDLGCODE, 0, 0));
    struct Step {
        WPARAM key;
        bool control;
        int col, row;
    };
    // Each step starts from the cell the step before it reached, so the order matters. Column 0
    // and row 0 are fixed, so Left and Up stay at (1, 1). Ctrl+End changes only the row, which is
    // why it gives column 1 and not 6.
    const Step steps[] = {
        {VK_LEFT, false, 1, 1},  {VK_UP, false, 1, 1},    {VK_RIGHT, false, 2, 1}, {VK_DOWN, false, 2, 2},
        {VK_END, false, 6, 2},   {VK_RIGHT, false, 6, 2}, {VK_HOME, false, 1, 2},  {VK_END, true, 1, 40},
        {VK_DOWN, false, 1, 40}, {VK_HOME, true, 1, 1},
    };
    for (const Step& step : steps) {
        Key(step.key, step.control);
        EXPECT_EQ(step.col, grid_->Col()) << "key " << step.key;
        EXPECT_EQ(step.row, grid_->Row()) << "key " << step.key;
    }
    Key(VK_NEXT);
    // Page Down started at row 1, so this is the number of rows it moved. TopRow() 2 then means
    // the new row is the last one in view.
    const int page = grid_->Row() - 1;
    EXPECT_GT(page, 5);
    EXPECT_EQ(2, grid_->TopRow());
    Key(VK_PRIOR);
    EXPECT_EQ(1, grid_->Row());
    EXPECT_EQ(1, grid_->TopRow());
}

TEST_F(StringGridTest, ScrollBarShowsOnlyWhenRowsDoNotFit) {
    EXPECT_TRUE(HasScrollBar());
    grid_->SetRow(40);
    EXPECT_EQ(40, grid_->Row());
    EXPECT_GT(grid_->TopRow(), 1);
    SendMessageW(grid_->Handle(), WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(1, grid_->TopRow());

    grid_->SetRowCount(4);
    EXPECT_FALSE(HasScrollBar());
}

TEST_F(StringGridTest, ClickSelectsACellAndDragARange) {
    const HWND grid = grid_->Handle();
    // Takes the focus off the grid, so that the GetFocus() check below shows that the press moved
    // it.
    SetFocus(form_.Handle());
    SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, CellPoint(2, 3));
    SendMessageW(grid, WM_MOUSEMOVE, MK_LBUTTON, CellPoint(4, 5));
    SendMessageW(grid, WM_LBUTTONUP, 0, CellPoint(4, 5));
    EXPECT_EQ(2, grid_->Col());
    EXPECT_EQ(3, grid_->Row());
    // The drag moves only the far corner, and both corners are inclusive; the current cell stays
    // where the button went down.
    const TGridRect selection = grid_->Selection();
    EXPECT_EQ((std::vector<int>{2, 3, 4, 5}),
              (std::vector<int>{selection.Left, selection.Top, selection.Right, selection.Bottom}));
    EXPECT_EQ(grid, GetFocus());
    EXPECT_EQ(2, CurrentCellFromOutside().x);
    EXPECT_EQ(3, CurrentCellFromOutside().y);

    // The fixed cells are not selected; moving the mouse without a press does nothing.
    SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, CellPoint(0, 0));
    SendMessageW(grid, WM_LBUTTONUP, 0, CellPoint(0, 0));
    SendMessageW(grid, WM_MOUSEMOVE, 0, CellPoint(6, 9));
    EXPECT_EQ(2, grid_->Col());
    EXPECT_EQ(3, grid_->Row());
    EXPECT_EQ(5, grid_->Selection().Bottom);
}

TEST_F(StringGridTest, WindowTextHoldsEveryCell) {
    grid_->SetRowCount(2);
    const std::vector<std::vector<AnsiString>> rows = {{"N", "Ник", "ФИО", "", "", "", "Ошибок"},
                                                       {"1", "Ёж", "Ежов", "5", "2", "t", "0"}};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 7; ++col) grid_->SetCell(col, row, rows[row][col]);
    wchar_t text[256] = {};
    const int length  = GetWindowTextW(grid_->Handle(), text, 256);
    // Tabs part the cells and a line break parts the rows, with none after the last. Empty cells
    // keep their tabs: the four after the third heading enclose three empty cells.
    const std::wstring expected = L"N\tНик\tФИО\t\t\t\tОшибок\r\n1\tЁж\tЕжов\t5\t2\tt\t0";
    EXPECT_EQ(expected, text);
    EXPECT_EQ(static_cast<int>(expected.size()), length);
    EXPECT_EQ(static_cast<LRESULT>(expected.size()), SendMessageW(grid_->Handle(), WM_GETTEXTLENGTH, 0, 0));
    // A short buffer gets the beginning.
    EXPECT_EQ(3, GetWindowTextW(grid_->Handle(), text, 4));
    // The buffer size of 4 counts the closing null, which leaves three characters.
    EXPECT_EQ(std::wstring(L"N\tН"), text);
}

}  // namespace
