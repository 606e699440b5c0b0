// The administrator's settings window in-process: filling, typing, the arrows,
// the defaults, the folder picker and the refusals of the save (the paths that
// keep the program running).
#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include "trainer/Unit5.h"
#include "trainer_fixture.h"
#include "util/mysys.h"
#include "vcl/registry.h"

namespace {

// The save tests compare this with the shown box for equality, so it must match the program's
// message letter for letter.
const char kBadSettings[] = "Неправильно заполненые параметры (см документацию)";

// Writes only the four values in memory. They reach the edits when a test calls LoadAdmSettings or
// ADM1Click, and the registry is not touched.
void SetScoring(int32_t bonusStreak, int32_t penaltyStreak, int32_t bonusPoints, int32_t penaltyPoints) {
    BonusStreak   = bonusStreak;
    PenaltyStreak = penaltyStreak;
    BonusPoints   = bonusPoints;
    PenaltyPoints = penaltyPoints;
}

std::vector<AnsiString> RowTexts() {
    return {Form5->Edit2->Text(), Form5->Edit3->Text(), Form5->Edit4->Text(), Form5->Edit5->Text()};
}

// Read apart from the texts because the two can differ: an edit may hold "0" while its up-down,
// which starts at 1, stands at 1.
std::vector<int> RowPositions() {
    return {Form5->UpDown2->Position(), Form5->UpDown3->Position(), Form5->UpDown4->Position(),
            Form5->UpDown5->Position()};
}

// Setting a text acts like typing. It can move the row's up-down and bring up a message box, so
// the save tests clear boxes_ after filling.
void FillRows(const AnsiString& edit2, const AnsiString& edit3, const AnsiString& edit4, const AnsiString& edit5) {
    Form5->Edit2->SetText(edit2);
    Form5->Edit3->SetText(edit3);
    Form5->Edit4->SetText(edit4);
    Form5->Edit5->SetText(edit5);
}

// RegOpenKeyExW never creates a key, so the check cannot itself bring about what it looks for.
bool SettingsKeyExists() {
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Quorvin\\Tallen", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Reads the value back from the registry through an object of its own, so the answer does not
// depend on what the program holds in memory.
AnsiString StoredAdmConf() {
    TRegistry registry(KEY_READ);
    registry.RootKey = HKEY_LOCAL_MACHINE;
    registry.OpenKey(SettingsKey, false);
    return registry.ReadString("AdmConf");
}

// A press of the upper or lower arrow as the mouse gives it.
void PressArrow(TUpDown* upDown, TUDBtnType button) {
    TBounds bounds = upDown->Bounds();
    // The point is in the up-down's own coordinates. A quarter of the height falls in the upper
    // arrow and three quarters in the lower: with a height of 20, y is 5 or 15.
    LPARAM at = MAKELPARAM(bounds.Width / 2, button == TUDBtnType::btNext ? bounds.Height / 4 : bounds.Height * 3 / 4);
    // SendMessageW returns only after the window has handled the message, so the caller can check
    // the edit and the position at once. The button must also come up again, or the control would
    // go on treating the arrow as held.
    SendMessageW(upDown->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(upDown->Handle(), WM_LBUTTONUP, 0, at);
}

// The text of the tooltip that the form shows over the control.
AnsiString ShownHint(TControl* control) {
    // The callback is a plain function pointer and its lambda can capture nothing, so the owner
    // and the result travel through the LPARAM.
    struct Search {
        HWND owner, tip;
    } search{control->OwnerForm()->Handle(), nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) {
            auto* s               = reinterpret_cast<Search*>(data);
            wchar_t className[32] = {};
            GetClassNameW(window, className, 32);
            // A tooltip is a top-level window, not a child of the form. Its owner tells this
            // form's tooltip from those of the other forms on the same thread.
            if (lstrcmpW(className, TOOLTIPS_CLASSW) == 0 && GetWindow(window, GW_OWNER) == s->owner) s->tip = window;
            // FALSE ends the enumeration at the first match.
            return s->tip == nullptr ? TRUE : FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    // This text equals none of the expected hints, so a missing tooltip window shows plainly in
    // the failure.
    if (!search.tip) return "(no tooltip window)";
    wchar_t text[80] = {};
    TTTOOLINFOW tool{};
    tool.cbSize   = sizeof(tool);
    tool.hwnd     = search.owner;
    // The tooltip looks a tool up by the pair of hwnd and uId. Here the id is the control's window
    // handle, so the form must have registered the control that way.
    tool.uId      = reinterpret_cast<UINT_PTR>(control->Handle());
    tool.lpszText = text;
    // The 80 is the room in text, counted in characters, and must follow the size of that array.
    SendMessageW(search.tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
    return FromWide(text);
}

// Runs each test with "ADM" as the current nick. Form5 is one window shared by the tests, so a
// test must set the texts and values it relies on and put back handlers it replaces.
class SettingsWindowTest : public TrainerUnitsTest {
protected:
    void SetUp() override {
        TrainerUnitsTest::SetUp();
        CurrentNick = "ADM";
    }
    void TearDown() override {
        // Hidden before the base class handles the waiting messages, so the next test does not
        // start with the window open.
        Form5->Hide();
        TrainerUnitsTest::TearDown();
    }
};

TEST_F(SettingsWindowTest, MenuCommandFillsTheWindowFromMemoryAndShowsIt) {
    SetScoring(7, 0, 50, 3);
    NoSound = true;
    // 1 differs from each expected text, so a row that was not filled would show.
    FillRows("1", "1", "1", "1");
    Form1->ADM1Click(Form1->ADM1);
    EXPECT_TRUE(Form5->Visible());
    EXPECT_EQ(RowTexts(), (std::vector<AnsiString>{"7", "0", "50", "3"}));
    // The up-downs keep to their range 1 to 100: 0 stands as 1.
    EXPECT_EQ(RowPositions(), (std::vector<int>{7, 1, 50, 3}));
    EXPECT_TRUE(Form5->CheckBox2->Checked());
    EXPECT_EQ(Form5->Edit8->Text(), UserFolder);
    // A streak of 0 is allowed, so filling the rows brings no message.
    EXPECT_TRUE(boxes_.Texts().empty());

    // The window is filled again without the menu command, to show that the check box is also
    // cleared and not only set.
    NoSound = false;
    LoadAdmSettings();
    EXPECT_FALSE(Form5->CheckBox2->Checked());
}

TEST_F(SettingsWindowTest, StoredValuesBelowTheLowestShowTheirRowMessagesWhileFilling) {
    // Three of the four values are too low: -1 for a streak, 0 and -3 for points. Each brings its
    // own message in row order, the 2 brings none, and filling goes on to the last row with the
    // bad values shown as they are.
    SetScoring(-1, 2, 0, -3);
    FillRows("1", "1", "1", "1");
    LoadAdmSettings();
    EXPECT_EQ(boxes_.Texts(),
              (std::vector<AnsiString>{"Число не может быть отрицательным", "Число не может быть меньше 1",
                                       "Число не может быть меньще 1"}));
    EXPECT_EQ(RowTexts(), (std::vector<AnsiString>{"-1", "2", "0", "-3"}));
}

TEST_F(SettingsWindowTest, HintsAndFocusOrder) {
    EXPECT_EQ(ShownHint(Form5->Edit2), ">0");
    EXPECT_EQ(ShownHint(Form5->Edit3), ">0");
    EXPECT_EQ(ShownHint(Form5->Edit4), "1-50");
    EXPECT_EQ(ShownHint(Form5->Edit5), "1-50");

    Form1->ADM1Click(Form1->ADM1);
    // Starting from Button1, nine steps must visit nine controls and end on Button1 again, which
    // proves the order is a closed ring.
    Form5->Button1->SetFocus();
    std::vector<AnsiString> order;
    for (int i = 0; i < 9; ++i) {
        Form5->SelectNextControl(true);
        // Asks Windows which window has the focus, then finds its control, so the real focus is
        // tested.
        order.push_back(TControl::FromHandle(GetFocus())->Name());
    }
    EXPECT_EQ(order, (std::vector<AnsiString>{"Button2", "Edit2", "Edit3", "Edit4", "Edit5", "CheckBox2", "Edit8",
                                              "Button3", "Button1"}));
}

// One row of the typing table. The member pointers let a single loop work on whichever edit and
// up-down the case names.
struct TypedCase {
    const char* name;
    TEdit* TForm5::*edit;
    TUpDown* TForm5::*upDown;
    const char* text;
    const char* message;  // empty for none
    int position;         // the up-down afterwards; it starts at 9
};

TEST_F(SettingsWindowTest, TypingMovesTheUpDownOrShowsTheRowMessage) {
    // Typing is judged more loosely than saving: 51 passes here though the save refuses it. A
    // number moves the up-down within 1 to 100, so 300 gives 100, and only the low sixteen bits
    // count: 65537 - 65536 = 1. Text that is no number, such as "7 ", leaves the position at 9
    // without a message.
    const TypedCase cases[] = {
        {"ZeroStreakIsAllowed", &TForm5::Edit2, &TForm5::UpDown2, "0", "", 1},
        {"ZeroPenaltyStreak", &TForm5::Edit3, &TForm5::UpDown3, "0", "", 1},
        {"NegativeStreak", &TForm5::Edit2, &TForm5::UpDown2, "-1", "Число не может быть отрицательным", 9},
        {"NegativePenaltyStreak", &TForm5::Edit3, &TForm5::UpDown3, "-5", "Число не может быть отрицательным", 9},
        {"ZeroBonusPoints", &TForm5::Edit4, &TForm5::UpDown4, "0", "Число не может быть меньше 1", 9},
        {"ZeroPenaltyPoints", &TForm5::Edit5, &TForm5::UpDown5, "0", "Число не может быть меньще 1", 9},
        {"AboveFiftyWhileTyping", &TForm5::Edit4, &TForm5::UpDown4, "51", "", 51},
        {"Hexadecimal", &TForm5::Edit5, &TForm5::UpDown5, "$20", "", 32},
        {"CutToSixteenBits", &TForm5::Edit2, &TForm5::UpDown2, "65537", "", 1},
        {"AboveTheRange", &TForm5::Edit3, &TForm5::UpDown3, "300", "", 100},
        {"TrailingBlank", &TForm5::Edit2, &TForm5::UpDown2, "7 ", "", 9},
        {"Empty", &TForm5::Edit4, &TForm5::UpDown4, "", "", 9},
        {"Letters", &TForm5::Edit5, &TForm5::UpDown5, "x", "", 9},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.name);
        TEdit* edit     = Form5->*c.edit;
        TUpDown* upDown = Form5->*c.upDown;
        // Puts the row at a known 9 first, so an unchanged position can be told from a moved one.
        // The boxes are cleared afterwards to leave only what the case itself brings.
        edit->SetText("9");
        ASSERT_EQ(upDown->Position(), 9);
        boxes_.Clear();
        edit->SetText(c.text);
        EXPECT_EQ(boxes_.Texts(), *c.message ? std::vector<AnsiString>{c.message} : std::vector<AnsiString>{});
        EXPECT_EQ(upDown->Position(), c.position);
        // The typed text stays as it is even where the position was limited: "300" remains beside
        // a position of 100.
        EXPECT_EQ(edit->Text(), c.text);
    }
}

TEST_F(SettingsWindowTest, ArrowSetsTheEditFromTheNewPosition) {
    // The typed 9 moves the up-down too, so the presses count from there: 10, then 9, then 8.
    Form5->Edit4->SetText("9");
    PressArrow(Form5->UpDown4, TUDBtnType::btNext);
    EXPECT_EQ(Form5->Edit4->Text(), "10");
    PressArrow(Form5->UpDown4, TUDBtnType::btPrev);
    PressArrow(Form5->UpDown4, TUDBtnType::btPrev);
    EXPECT_EQ(Form5->Edit4->Text(), "8");
    EXPECT_EQ(Form5->UpDown4->Position(), 8);

    // A 0 typed stands as 1 in the up-down; the arrow replaces it.
    Form5->Edit3->SetText("0");
    PressArrow(Form5->UpDown3, TUDBtnType::btNext);
    EXPECT_EQ(Form5->Edit3->Text(), "2");
    EXPECT_TRUE(boxes_.Texts().empty());
}

TEST_F(SettingsWindowTest, UpDownClickComesAfterTheMoveAndNamesTheArrow) {
    struct Click {
        TUDBtnType button;
        int position;
        // Lets EXPECT_EQ compare the vectors of clicks.
        bool operator==(const Click&) const = default;
    };
    std::vector<Click> clicks;
    // The form outlives this test, so its own handler is kept here and put back after the last
    // press.
    TUDClickEvent bound     = Form5->UpDown5->OnClick;
    Form5->UpDown5->OnClick = [&](TObject* sender, TUDBtnType button) {
        // The position is read inside the handler, which shows that it has already changed when
        // the event comes.
        clicks.push_back({button, static_cast<TUpDown*>(sender)->Position()});
    };
    // Setting the position from code brings no click: three such calls and four presses give four
    // entries.
    Form5->UpDown5->SetPosition(5);
    PressArrow(Form5->UpDown5, TUDBtnType::btNext);
    PressArrow(Form5->UpDown5, TUDBtnType::btPrev);
    Form5->UpDown5->SetPosition(100);
    PressArrow(Form5->UpDown5, TUDBtnType::btNext);
    Form5->UpDown5->SetPosition(1);
    PressArrow(Form5->UpDown5, TUDBtnType::btPrev);
    Form5->UpDown5->OnClick = bound;
    // At either end of the range a press still clicks, and the position stays.
    EXPECT_EQ(
        clicks,
        (std::vector<Click>{
            {TUDBtnType::btNext, 6}, {TUDBtnType::btPrev, 5}, {TUDBtnType::btNext, 100}, {TUDBtnType::btPrev, 1}}));
}

TEST_F(SettingsWindowTest, DefaultsGoIntoMemoryAndTheWindowButNotTheRegistry) {
    {
        TRegistry registry(KEY_ALL_ACCESS);
        registry.RootKey = HKEY_LOCAL_MACHINE;
        registry.OpenKey(SettingsKey, true);
        // The fields stand in the order bonus streak, penalty streak, bonus points, penalty
        // points, the same as the arguments of SetScoring.
        registry.WriteString("AdmConf", "9|8|7|6");
    }
    // Every value differs from its default before the button is pressed, so each one has to be
    // reset for the test to pass.
    SetScoring(9, 8, 7, 6);
    NoSound = true;
    LoadAdmSettings();
    Form5->Edit8->SetText("elsewhere");

    Form5->Button2Click(Form5->Button2);
    EXPECT_EQ((std::vector<int32_t>{BonusStreak, PenaltyStreak, BonusPoints, PenaltyPoints}),
              (std::vector<int32_t>{5, 2, 2, 2}));
    EXPECT_FALSE(NoSound);
    // With NoSound off, the sound is muted only when there is no device, so the test also holds on
    // a machine without one.
    EXPECT_EQ(SoundMuted(), !SoundDevicePresent());
    EXPECT_EQ(RowTexts(), (std::vector<AnsiString>{"5", "2", "2", "2"}));
    EXPECT_EQ(RowPositions(), (std::vector<int>{5, 2, 2, 2}));
    EXPECT_FALSE(Form5->CheckBox2->Checked());
    EXPECT_EQ(Form5->Edit8->Text(), UserFolder);
    EXPECT_EQ(StoredAdmConf(), "9|8|7|6");
    EXPECT_TRUE(boxes_.Texts().empty());
}

TEST_F(SettingsWindowTest, CancelledFolderPickerEmptiesTheFolderBox) {
    Form1->ADM1Click(Form1->ADM1);
    // The answer has to be ready before the click, because the folder dialog is modal and
    // SendMessageW does not return until it has closed.
    boxes_.Answer(IDCANCEL);
    SendMessageW(Form5->SpeedButton1->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(boxes_.Boxes().size(), 1u) << "the folder dialog did not come";
    EXPECT_EQ(Form5->Edit8->Text(), "");
    // The main window must take input again once the dialog is gone.
    EXPECT_TRUE(Form1->Enabled());
}

// The save refuses a folder that Windows-1251 cannot hold; the box shows it as it is, not as a look-alike.
TEST_F(SettingsWindowTest, APickedFolderGoesIntoTheBoxAsItIs) {
    const std::wstring picked = folder_.WideFile(L"caf\u00E9");
    // The folder has to exist, or the dialog could not select it.
    ASSERT_TRUE(CreateDirectoryW(picked.c_str(), nullptr));
    Form1->ADM1Click(Form1->ADM1);
    // The dialog may be activated before it makes its own first selection: the
    // choice and the OK are posted, to come after it.
    boxes_.LeaveOpen();
    const DialogSpy selector([&picked](DialogSpy::Moment moment, HWND dialog) {
        // The dialog can be activated more than once. The window property marks it as served, so
        // the choice and the OK are posted a single time.
        if (moment != DialogSpy::Moment::Activated || GetPropW(dialog, L"Chosen")) return;
        SetPropW(dialog, L"Chosen", reinterpret_cast<HANDLE>(1));
        // Only the pointer is posted, so picked must live until the dialog has handled the
        // message; it does, as the click below returns after the dialog closes. TRUE says that the
        // pointer is a path and not an item list.
        PostMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(picked.c_str()));
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    });
    SendMessageW(Form5->SpeedButton1->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(boxes_.Boxes().size(), 1u) << "the folder dialog did not come";
    // Compared as wide text, because a Windows-1251 string could not hold the name.
    EXPECT_EQ(Form5->Edit8->WideText(), picked);
}

struct RefusedSave {
    const char* name;
    TEdit* TForm5::*edit;
    const char* text;
};

TEST_F(SettingsWindowTest, SaveRefusesBadNumbersAndStoresNothing) {
    const RefusedSave cases[] = {
        {"NegativeStreak", &TForm5::Edit2, "-1"},
        {"NegativePenaltyStreak", &TForm5::Edit3, "-1"},
        {"ZeroPoints", &TForm5::Edit4, "0"},
        {"PointsAboveFifty", &TForm5::Edit4, "51"},
        {"Letters", &TForm5::Edit5, "x"},
        {"TrailingBlank", &TForm5::Edit5, "2 "},
        {"Empty", &TForm5::Edit3, ""},
    };
    for (const RefusedSave& c : cases) {
        SCOPED_TRACE(c.name);
        // A set of values the save accepts, with 50 as the highest number of points. Each case
        // then spoils one field, so the refusal can only come from that field.
        FillRows("5", "2", "50", "2");
        Form5->Edit8->SetText(UserFolder);
        (Form5->*c.edit)->SetText(c.text);
        // Typing "-1" or "0" has already shown the row's own message, which must not count as the
        // answer of the save.
        boxes_.Clear();
        Form5->Button1->OnClick(Form5->Button1);
        EXPECT_EQ(boxes_.Texts(), std::vector<AnsiString>{kBadSettings});
        // Not even an empty key may be left, so the numbers have to be checked before the key is
        // created.
        EXPECT_FALSE(SettingsKeyExists());
    }
}

TEST_F(SettingsWindowTest, SaveRefusesAFolderThatCannotBeMade) {
    // A file already bears the name "blocker", so no folder can be made beneath it. The second
    // case is an empty path.
    WriteWholeFile(folder_.File("blocker"), "a file, not a folder");
    for (const AnsiString& typed : {folder_.File("blocker\\users"), AnsiString()}) {
        SCOPED_TRACE(typed);
        // These numbers lie on the allowed limits, 0 for the streaks and 1 and 50 for the points,
        // so only the folder can be the reason for the refusal.
        FillRows("0", "0", "1", "50");
        Form5->Edit8->SetText(typed);
        boxes_.Clear();
        Form5->Button1->OnClick(Form5->Button1);
        EXPECT_EQ(boxes_.Texts(), std::vector<AnsiString>{"Нет такой папки : " + typed});
        EXPECT_FALSE(SettingsKeyExists());
    }
}

}  // namespace
