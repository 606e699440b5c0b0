// The records table window and its grid, in-process.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "records_entries.h"
#include "trainer/Unit11.h"
#include "trainer_fixture.h"

namespace {

// Runs the records table through its window: a test writes entries to the table file, checks one
// of the radio buttons, calls FillRecordsTable and reads the cells back from Form11's grid. Form11
// and RangeText are globals shared between tests, so SetUp and TearDown both check RadioButton1,
// and a test relying on the order by time needs no setup of its own. The expected cells depend on
// the order checked at the time of the fill.
class RecordsWindowTest : public TrainerUnitsTest {
protected:
    void SetUp() override {
        TrainerUnitsTest::SetUp();
        Form11->RadioButton1->SetChecked(true);
    }
    void TearDown() override {
        Form11->RadioButton1->SetChecked(true);
        Form11->Hide();
        TrainerUnitsTest::TearDown();
    }

    static TStringGrid* Grid() { return Form11->StringGrid1; }

    // The cells of one column below the header.
    static std::vector<AnsiString> Column(int col) {
        // Row 0 is the header, so the first cell collected is row 1. An emptied grid still has two
        // rows and gives one empty string here, not an empty vector.
        std::vector<AnsiString> cells;
        for (int row = 1; row < Grid()->RowCount(); ++row) cells.push_back(Grid()->Cell(col, row));
        return cells;
    }

    static void ExpectHeaderAndOneEmptyRow() {
        // A failed ASSERT leaves only this helper; the calling test goes on with its next
        // statement.
        ASSERT_EQ(2, Grid()->RowCount());
        // The six tabs after the line break separate seven empty cells, so a leftover in any
        // column, the row number included, breaks the match.
        EXPECT_EQ("N\tNikName\tФИО\tTime\tкол-во\tДата\tОшибок\r\n\t\t\t\t\t\t", Grid()->CellsText());
    }

    static void WriteThreeEntries() {
        // The places, times and nicks disagree on purpose: by time the rows read b, c, a (10, 20,
        // 30), by nick a, b, c. A fill that ignored the checked order would show.
        WriteTable({MakeEntry({.Nick = "a", .TimePerPoint = 30}), MakeEntry({.Nick = "b", .TimePerPoint = 10}),
                    MakeEntry({.Nick = "c", .TimePerPoint = 20})});
    }
};

TEST_F(RecordsWindowTest, EachEntryFillsOneNumberedRow) {
    // The times rise in file order (375, 400, 500), so sorting by time keeps pupil in row 1, where
    // its cells are compared below.
    WriteTable({MakeEntry({.Nick         = "pupil",
                           .FullName     = "Иванов Петр",
                           .TimePerPoint = 375,
                           .Score        = 21,
                           .EndTime      = "07-03-2013 00:05:03",
                           .Errors       = -1}),
                MakeEntry({.Nick = "b", .TimePerPoint = 400}), MakeEntry({.Nick = "c", .TimePerPoint = 500})});
    FillRecordsTable();
    EXPECT_EQ("Таблица рекордов в интервале (0-20)", Form11->Caption());
    ASSERT_EQ(4, Grid()->RowCount());
    // Column 0 holds the number of the row as displayed, counted from 1.
    EXPECT_EQ((std::vector<AnsiString>{"1", "2", "3"}), Column(0));
    const std::vector<AnsiString> header{"N", "NikName", "ФИО", "Time", "кол-во", "Дата", "Ошибок"};
    const std::vector<AnsiString> first{"1", "pupil", "Иванов Петр", "375", "21", "07-03-2013 00:05:03", "-1"};
    for (int col = 0; col < 7; ++col) {
        EXPECT_EQ(header[col], Grid()->Cell(col, 0));
        EXPECT_EQ(first[col], Grid()->Cell(col, 1));
    }
    EXPECT_EQ(1, Grid()->Row());
    EXPECT_EQ(1, Grid()->Col());
}

TEST_F(RecordsWindowTest, TableWithoutEntriesLeavesNothingOfAnEarlierFill) {
    struct Case {
        const char* name;
        bool fileExists;
    };
    for (const Case c : {Case{"missing table", false}, Case{"empty table", true}}) {
        SCOPED_TRACE(c.name);
        // The old rows are written and shown under the default range. Each pass needs them again,
        // because the previous one ended with an emptied grid.
        WriteThreeEntries();
        FillRecordsTable();
        // Proves there is something to clear; without old rows the check for an empty grid would
        // pass for nothing.
        ASSERT_EQ(4, Grid()->RowCount());
        // The range selects the table file as well as the caption. After this line the three
        // entries lie in another table, and the one for 99 does not exist until WriteTable creates
        // it.
        RangeText = "99";
        if (c.fileExists) WriteTable({});
        FillRecordsTable();
        EXPECT_EQ("Таблица рекордов в интервале (0-99)", Form11->Caption());
        ExpectHeaderAndOneEmptyRow();
        // Removes the table of range 99 while RangeText still names it; after SetDefaultRange the
        // path would be that of the default table. In the missing-table case there is nothing to
        // delete and the result is ignored.
        DeleteFileW(ToWide(RecordsFile()).c_str());
        SetDefaultRange();
    }
}

TEST_F(RecordsWindowTest, PartialTrailingEntryIsNotShown) {
    // The 300 extra bytes follow two whole entries and must not become a third row.
    WriteTable({MakeEntry({.Nick = "a"}), MakeEntry({.Nick = "b"})}, AnsiString(300, 'x'));
    FillRecordsTable();
    EXPECT_EQ((std::vector<AnsiString>{"a", "b"}), Column(1));
}

// Eleven entries named p0 to p10 at their places, with the given fields changed.
std::vector<RecordsEntry> ElevenEntries(std::initializer_list<std::pair<int, EntryFields>> changed) {
    std::vector<RecordsEntry> entries;
    // Eleven is the smallest count that gives a place of two digits. As text "10" comes before
    // "2", which is how the tests tell text order from number order.
    for (int place = 0; place <= 10; ++place) {
        AnsiString nick = "p";
        nick += IntToStr(place);
        // Times run from 900 to 910, so an entry changed to a time of 7 sorts ahead of the
        // untouched ones.
        entries.push_back(MakeEntry({.Nick = nick, .FullName = "Я", .TimePerPoint = 900 + place}));
    }
    // Replaces the whole entry: fields not named in the change take MakeEntry's defaults, not the
    // nick, name and time set in the loop.
    for (const auto& [place, fields] : changed) entries[place] = MakeEntry(fields);
    return entries;
}

TEST_F(RecordsWindowTest, RowsFollowTheCheckedOrder) {
    struct Case {
        const char* name;
        TRadioButton* order;
        std::vector<RecordsEntry> entries;
        int col;
        std::vector<AnsiString> expectedTop;
    };
    // Ties are settled by place as text. With time 7 at places 2 and 10, "10" precedes "2", so ten
    // comes before two, and p0 with 900 follows. Likewise Anna at place 10 precedes anna at place
    // 2, since case does not count, while the shorter Ann stands before both. RadioButton2 leaves
    // the dates unsorted.
    const Case cases[] = {
        {"times compared as numbers",
         Form11->RadioButton1,
         {MakeEntry({.TimePerPoint = 100000}), MakeEntry({.TimePerPoint = 5}), MakeEntry({.TimePerPoint = 20000})},
         3,
         {"5", "20000", "100000"}},
        {"equal times by place as text",
         Form11->RadioButton1,
         ElevenEntries({{2, {.Nick = "two", .TimePerPoint = 7}}, {10, {.Nick = "ten", .TimePerPoint = 7}}}),
         1,
         {"ten", "two", "p0"}},
        {"nicks ignore case, a prefix first",
         Form11->RadioButton3,
         ElevenEntries({{0, {.Nick = "Ann"}}, {2, {.Nick = "anna"}}, {10, {.Nick = "Anna"}}}),
         1,
         {"Ann", "Anna", "anna", "p1"}},
        {"full names, Latin before Cyrillic",
         Form11->RadioButton4,
         {MakeEntry({.FullName = "Петров"}), MakeEntry({.FullName = "иванов"}), MakeEntry({.FullName = "Петр"}),
          MakeEntry({.FullName = "Ёлкин"}), MakeEntry({.FullName = "Zorro"})},
         2,
         {"Zorro", "Ёлкин", "иванов", "Петр", "Петров"}},
        {"dates in file order",
         Form11->RadioButton2,
         {MakeEntry({.EndTime = "09-03-2013 10:00:00"}), MakeEntry({.EndTime = "01-01-2012 10:00:00"}),
          MakeEntry({.EndTime = "05-05-2014 10:00:00"})},
         5,
         {"09-03-2013 10:00:00", "01-01-2012 10:00:00", "05-05-2014 10:00:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTable(c.entries);
        c.order->SetChecked(true);
        FillRecordsTable();
        ASSERT_EQ(static_cast<int>(c.entries.size()) + 1, Grid()->RowCount());
        std::vector<AnsiString> cells = Column(c.col);
        // Keeps just the leading rows named by the case. The row count was asserted first, so
        // resize cuts and does not pad with empty cells.
        cells.resize(c.expectedTop.size());
        EXPECT_EQ(c.expectedTop, cells);
    }
}

// The places of the keys name + "|" + place in list order, each key put in
// before the first one not below it under CompareStringW, case ignored.
std::vector<AnsiString> PlacesInCompareStringOrder(const std::vector<AnsiString>& names) {
    const auto below = [](const std::wstring& a, const std::wstring& b) {
        // A length of -1 means a null-terminated string. CompareStringW returns 0 on failure,
        // which counts here as not below.
        return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_LESS_THAN;
    };
    std::vector<std::wstring> keys;
    std::vector<AnsiString> places;
    for (size_t place = 0; place < names.size(); ++place) {
        // Name and place are compared as one string, so the place decides between equal names, and
        // does so as text.
        const std::wstring key = ToWide(names[place] + "|" + IntToStr(place));
        // Taken as an offset because the insert invalidates iterators, and because the same
        // position serves both vectors, which must stay in step. With keys "a|0" and "b|1", the
        // key "a|2" gets offset 1 and the places become 0, 2, 1.
        const auto at          = std::lower_bound(keys.begin(), keys.end(), key, below) - keys.begin();
        keys.insert(keys.begin() + at, key);
        places.insert(places.begin() + at, IntToStr(place));
    }
    return places;
}

// Every pair of the pieces: both cases of Latin and Cyrillic, ё, hyphens (the
// soft one too), apostrophes, blanks, a control character, signs, digits and
// prefixes of one another.
std::vector<AnsiString> TrickyNames() {
    const char* pieces[] = {"",  "a", "A", "ab", "Anna", "z", "я",    "Я",    "ё",    "Е", "ь",
                            "-", "'", " ", "1",  "10",   "9", "\x01", "\xAD", "\xA0", "№", "«"};
    std::vector<AnsiString> names;
    // The 22 pieces give 484 names, some of them equal: "a" arises at place 1 as "" + "a" and at
    // place 22 as "a" + "". Such duplicates put the tie rule to work.
    for (const char* first : pieces)
        for (const char* second : pieces) names.push_back(AnsiString(first) + second);
    return names;
}

TEST_F(RecordsWindowTest, SortedOrdersAreTheOrdersOfCompareString) {
    const std::vector<AnsiString> names = TrickyNames();
    // Ten values are dealt out in turn over the 484 entries, so each time is shared by many of
    // them and ties are frequent. The last one is the largest int32_t.
    const int32_t times[]               = {100000, 5, 20000, 7, 0, 10, 99, 7, 100, 2147483647};
    std::vector<AnsiString> paddedTimes;  // to the ten digits of the longest time
    for (size_t place = 0; place < names.size(); ++place) {
        const AnsiString time = IntToStr(times[place % std::size(times)]);
        // Zeros in front make text order agree with number order: 99 becomes "0000000099" and
        // sorts before "0000000100". This needs times that are not negative and have at most ten
        // digits.
        paddedTimes.push_back(AnsiString(10 - time.size(), '0') + time);
    }
    struct Case {
        const char* name;
        TRadioButton* order;
        // A reference to one of the local vectors above, which must outlive the cases.
        const std::vector<AnsiString>& keys;
        int placeCol;  // the column that carries each entry's place
    };
    const Case cases[] = {
        {"by nick", Form11->RadioButton3, names, 2},
        {"by full name", Form11->RadioButton4, names, 1},
        {"by time", Form11->RadioButton1, paddedTimes, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RecordsEntry> entries;
        for (size_t place = 0; place < names.size(); ++place) {
            // The field being sorted on gets the tricky name and the other gets the place, so the
            // displayed rows can be traced back to their entries. By time, both fields carry the
            // place.
            const AnsiString name = c.order == Form11->RadioButton3 ? names[place] : IntToStr(place);
            const AnsiString full = c.order == Form11->RadioButton4 ? names[place] : IntToStr(place);
            entries.push_back(
                MakeEntry({.Nick = name, .FullName = full, .TimePerPoint = times[place % std::size(times)]}));
        }
        WriteTable(entries);
        c.order->SetChecked(true);
        FillRecordsTable();
        // Compares the complete list of rows, not just the top ones.
        EXPECT_EQ(PlacesInCompareStringOrder(c.keys), Column(c.placeCol));
    }
}

TEST_F(RecordsWindowTest, ClickingAnotherOrderRefillsFromTheFirstCell) {
    WriteThreeEntries();
    FillRecordsTable();
    EXPECT_EQ((std::vector<AnsiString>{"b", "c", "a"}), Column(1));
    // Moves away from cell (1, 1), so that its return there after the click can be seen.
    Grid()->SetRow(3);
    Grid()->SetCol(4);

    // SendMessageW returns after the click has been handled, so the results can be checked at
    // once. No fill is called here: the new row order comes from the click itself.
    SendMessageW(Form11->RadioButton3->Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(Form11->RadioButton3->Checked());
    EXPECT_FALSE(Form11->RadioButton1->Checked());
    EXPECT_EQ((std::vector<AnsiString>{"a", "b", "c"}), Column(1));
    EXPECT_EQ(1, Grid()->Row());
    EXPECT_EQ(1, Grid()->Col());

    // The order already checked: nothing happens.
    Grid()->SetRow(2);
    SendMessageW(Form11->RadioButton3->Handle(), BM_CLICK, 0, 0);
    // A refill would have put the current row back to 1.
    EXPECT_EQ(2, Grid()->Row());
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(RecordsWindowTest, UnopenableTableRaisesAfterClearingTheGrid) {
    WriteThreeEntries();
    FillRecordsTable();
    // A different range makes an old caption or old rows recognisable after the failure.
    RangeText = "9";
    WriteThreeEntries();
    // Made after the table is written, since the write needs the file writable. As a local it is
    // destroyed before TearDown runs.
    const ReadOnlyFile readOnly(RecordsFile());
    ASSERT_TRUE(readOnly.Holds());
    // The caption and the cleared grid checked next show that both change before the file is
    // opened.
    EXPECT_EQ(kFileNotOpen, IoErrorCode(FillRecordsTable));
    EXPECT_EQ("Таблица рекордов в интервале (0-9)", Form11->Caption());
    ExpectHeaderAndOneEmptyRow();
}

TEST_F(RecordsWindowTest, MenuCommandFillsAndShowsTheWindow) {
    WriteThreeEntries();
    Form1->N11->Click();
    EXPECT_TRUE(Form11->Visible());
    EXPECT_EQ(4, Grid()->RowCount());
    // Calls the handler directly with the button as sender, without a window message.
    Form11->Button1->OnClick(Form11->Button1);
    EXPECT_FALSE(Form11->Visible());
}

// The grid of the records window as a control.
class RecordsGridTest : public RecordsWindowTest {
protected:
    void SetUp() override {
        RecordsWindowTest::SetUp();
        // Forty rows do not fit in the grid, so paging and the scroll bar have something to work
        // on. With the header in row 0, the last data row is 40.
        std::vector<RecordsEntry> entries(40, MakeEntry({.Nick = "n"}));
        WriteTable(entries);
        FillRecordsTable();
        Form11->Show();
        Grid()->SetFocus();
    }

    static void Key(WPARAM key, bool control = false) {
        BYTE state[256];
        GetKeyboardState(state);
        // A sent WM_KEYDOWN does not change the thread's key state, so Ctrl is set by hand; the
        // high bit 0x80 means held down. It is cleared again after the message so that later keys
        // are not taken as Ctrl combinations.
        state[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(state);
        SendMessageW(Grid()->Handle(), WM_KEYDOWN, key, 0);
        state[VK_CONTROL] = 0;
        SetKeyboardState(state);
    }

    // A point inside the cell on the screen.
    static LPARAM CellPoint(int col, int row) {
        int x = 5;
        // Each column takes its width plus one pixel of grid line, and the starting 5 lands inside
        // the cell. Horizontal scrolling is not accounted for.
        for (int c = 0; c < col; ++c) x += Grid()->ColWidth(c) + 1;
        // The header stays at the top, and data rows are counted from TopRow: row 3 lies three
        // rows down when TopRow is 1, but two when it is 2. The row must be in view.
        const int y = (row == 0 ? 0 : row - Grid()->TopRow() + 1) * (Grid()->DefaultRowHeight() + 1) + 5;
        return MAKELPARAM(x, y);
    }

    static POINT CurrentCellFromOutside() {
        // The answer packs the column in the low word and the row in the high word.
        const LRESULT cell = SendMessageW(Grid()->Handle(), TStringGrid::CurrentCellMessage(), 0, 0);
        return {LOWORD(cell), HIWORD(cell)};
    }
};

TEST_F(RecordsGridTest, KeysMoveTheCurrentCellWithinTheDataCells) {
    // The exact value matters: the grid claims the arrow keys from dialog navigation but no other
    // keys.
    EXPECT_EQ(DLGC_WANTARROWS, SendMessageW(Grid()->Handle(), WM_GETDLGCODE, 0, 0));
    struct Step {
        WPARAM key;
        bool control;
        int col, row;
    };
    // Each step starts where the one before ended, beginning at (1, 1). Left and Up stay there
    // because column 0 and row 0 are fixed. End goes to column 6, the last one; with Ctrl it goes
    // to row 40 and stays in column 1.
    const Step steps[] = {
        {VK_LEFT, false, 1, 1},  {VK_UP, false, 1, 1},    {VK_RIGHT, false, 2, 1}, {VK_DOWN, false, 2, 2},
        {VK_END, false, 6, 2},   {VK_RIGHT, false, 6, 2}, {VK_HOME, false, 1, 2},  {VK_END, true, 1, 40},
        {VK_DOWN, false, 1, 40}, {VK_HOME, true, 1, 1},
    };
    for (const Step& step : steps) {
        Key(step.key, step.control);
        EXPECT_EQ(step.col, Grid()->Col()) << "key " << step.key;
        EXPECT_EQ(step.row, Grid()->Row()) << "key " << step.key;
    }
    Key(VK_NEXT);
    // The page is measured, not fixed, as it depends on the grid's height. Starting from row 1,
    // Page Down moves by as many rows as the page holds, so the view has to scroll by just one and
    // TopRow becomes 2.
    const int page = Grid()->Row() - 1;
    EXPECT_GT(page, 5);
    EXPECT_EQ(2, Grid()->TopRow());
    Key(VK_PRIOR);
    EXPECT_EQ(1, Grid()->Row());
    EXPECT_EQ(1, Grid()->TopRow());
}

TEST_F(RecordsGridTest, ScrollBarShowsOnlyWhenRowsDoNotFit) {
    EXPECT_TRUE(GetWindowLongW(Grid()->Handle(), GWL_STYLE) & WS_VSCROLL);
    Grid()->SetRow(40);
    EXPECT_EQ(40, Grid()->Row());
    EXPECT_GT(Grid()->TopRow(), 1);
    SendMessageW(Grid()->Handle(), WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(1, Grid()->TopRow());

    WriteThreeEntries();
    FillRecordsTable();
    EXPECT_FALSE(GetWindowLongW(Grid()->Handle(), GWL_STYLE) & WS_VSCROLL);
}

// Counts the frame changes of a window, which showing or hiding its scroll bar makes.
class FrameChanges {
public:
    explicit FrameChanges(HWND window) : window_(window) {
        // The address of count_ is handed to the subclass procedure, so the object must not move
        // or be copied while attached.
        SetWindowSubclass(window_, Proc, kId, reinterpret_cast<DWORD_PTR>(&count_));
    }
    // The procedure and the id together identify the subclass, so both must match those used to
    // attach it.
    ~FrameChanges() { RemoveWindowSubclass(window_, Proc, kId); }
    FrameChanges(const FrameChanges&)            = delete;
    FrameChanges& operator=(const FrameChanges&) = delete;
    int Count() const { return count_; }

private:
    static constexpr UINT_PTR kId = 0x6772;
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR count) {
        // Windows sends WM_NCCALCSIZE when the frame is recalculated. The message is counted and
        // then passed on, so the grid behaves as usual.
        if (message == WM_NCCALCSIZE) ++*reinterpret_cast<int*>(count);
        return DefSubclassProc(window, message, wParam, lParam);
    }
    HWND window_;
    int count_ = 0;
};

TEST_F(RecordsGridTest, RefillSetsTheScrollBarOnceForTheWholeTable) {
    Grid()->SetRow(40);
    ASSERT_GT(Grid()->TopRow(), 1);
    WriteTable(std::vector<RecordsEntry>(100, MakeEntry({.Nick = "m"})));
    // Starts at -1, so the expected 0 can come only from a real count. It is declared outside the
    // block because the counter ends there, detaching from the grid before the later checks.
    int frameChanges = -1;
    {
        const FrameChanges changes(Grid()->Handle());
        FillRecordsTable();
        frameChanges = changes.Count();
    }
    // The bar stays through the fill instead of going for the empty grid and coming back.
    EXPECT_EQ(0, frameChanges);
    EXPECT_TRUE(GetWindowLongW(Grid()->Handle(), GWL_STYLE) & WS_VSCROLL);
    SCROLLINFO info{};
    // GetScrollInfo requires the structure size to be set before the call.
    info.cbSize = sizeof info;
    info.fMask  = SIF_RANGE | SIF_POS;
    ASSERT_TRUE(GetScrollInfo(Grid()->Handle(), SB_VERT, &info));
    // The scroll bar counts in rows: its maximum is the last data row and its position equals
    // TopRow.
    EXPECT_EQ(100, info.nMax);
    EXPECT_EQ(1, info.nPos);
    EXPECT_EQ(1, Grid()->TopRow());
}

TEST_F(RecordsGridTest, ClickSelectsACellAndDragARange) {
    const HWND grid = Grid()->Handle();
    SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, CellPoint(2, 3));
    SendMessageW(grid, WM_MOUSEMOVE, MK_LBUTTON, CellPoint(4, 5));
    SendMessageW(grid, WM_LBUTTONUP, 0, CellPoint(4, 5));
    // The current cell stays where the button went down; the drag extends the selection to (4, 5)
    // without moving it.
    EXPECT_EQ(2, Grid()->Col());
    EXPECT_EQ(3, Grid()->Row());
    const TGridRect selection = Grid()->Selection();
    EXPECT_EQ((std::vector<int>{2, 3, 4, 5}),
              (std::vector<int>{selection.Left, selection.Top, selection.Right, selection.Bottom}));
    EXPECT_EQ(Grid()->Handle(), GetFocus());
    EXPECT_EQ(2, CurrentCellFromOutside().x);
    EXPECT_EQ(3, CurrentCellFromOutside().y);

    // The fixed cells are not selected; moving the mouse without a press does nothing.
    SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, CellPoint(0, 0));
    SendMessageW(grid, WM_LBUTTONUP, 0, CellPoint(0, 0));
    SendMessageW(grid, WM_MOUSEMOVE, 0, CellPoint(6, 9));
    EXPECT_EQ(2, Grid()->Col());
    EXPECT_EQ(3, Grid()->Row());
    // The range from the drag outlasts both the click on the fixed cell and the move without a
    // button.
    EXPECT_EQ(5, Grid()->Selection().Bottom);
}

TEST_F(RecordsGridTest, WindowTextHoldsEveryCell) {
    // The errors field is not given, so the expected text ends with MakeEntry's default of 0.
    WriteTable({MakeEntry({.Nick = "Ёж", .FullName = "Ежов", .TimePerPoint = 5, .Score = 2, .EndTime = "t"})});
    FillRecordsTable();
    wchar_t text[256] = {};
    const int length  = GetWindowTextW(Grid()->Handle(), text, 256);
    const std::wstring expected = L"N\tNikName\tФИО\tTime\tкол-во\tДата\tОшибок\r\n1\tЁж\tЕжов\t5\t2\tt\t0";
    EXPECT_EQ(expected, text);
    // Both lengths leave out the terminating null.
    EXPECT_EQ(static_cast<int>(expected.size()), length);
    EXPECT_EQ(static_cast<LRESULT>(expected.size()), SendMessageW(Grid()->Handle(), WM_GETTEXTLENGTH, 0, 0));
    // A short buffer gets the beginning.
    EXPECT_EQ(3, GetWindowTextW(Grid()->Handle(), text, 4));
    EXPECT_EQ(std::wstring(L"N\tN"), text);
}

}  // namespace
