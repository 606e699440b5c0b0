// Start-up, the stored settings and the main window's menu states, in-process.
#include "trainer_fixture.h"
#include "util/mysys.h"
#include "vcl/registry.h"

namespace {

// The expected states are written as bare lists in this order of fields, so changing the order
// changes the meaning of every list below.
struct MenuStates {
    bool N6, N7, N8, N9, N10, ADM2, ADM1;
};

MenuStates CurrentMenuStates() {
    return {Form1->N6->Enabled(),  Form1->N7->Enabled(),   Form1->N8->Enabled(),  Form1->N9->Enabled(),
            Form1->N10->Enabled(), Form1->ADM2->Enabled(), Form1->ADM1->Enabled()};
}

// Whether the item is grayed in the real menu, not only in the wrapper.
bool Grayed(TMenuItem* item) { return GetMenuState(item->ParentHandle(), item->Position(), MF_BYPOSITION) & MF_GRAYED; }

// Compares field by field, so a failure names the menu item. The loop then checks that wrapper and
// real menu agree, also for items whose state is not in the struct.
void ExpectStates(const MenuStates& expected) {
    MenuStates actual = CurrentMenuStates();
    EXPECT_EQ(expected.N6, actual.N6);
    EXPECT_EQ(expected.N7, actual.N7);
    EXPECT_EQ(expected.N8, actual.N8);
    EXPECT_EQ(expected.N9, actual.N9);
    EXPECT_EQ(expected.N10, actual.N10);
    EXPECT_EQ(expected.ADM2, actual.ADM2);
    EXPECT_EQ(expected.ADM1, actual.ADM1);
    for (TMenuItem* item : {Form1->N6, Form1->N7, Form1->N8, Form1->N9, Form1->N10, Form1->ADM2, Form1->ADM1,
                            Form1->N11, Form1->N12, Form1->N3, Form1->N5})
        EXPECT_EQ(!item->Enabled(), Grayed(item)) << item->Name();
}

// Creates the key if it is not there. A failed assertion leaves only this helper, and the calling
// test runs on.
void WriteSetting(const char* name, const AnsiString& text) {
    TRegistry registry;
    registry.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(registry.OpenKey(SettingsKey, true));
    registry.WriteString(name, text);
}

// GetMenuItemRect gives screen coordinates. If the call fails, the rectangle stays all zero.
RECT ItemRect(int position) {
    RECT rect{};
    GetMenuItemRect(Form1->Handle(), Form1->MainMenu1->Handle(), position, &rect);
    return rect;
}

}  // namespace

using StartupTest = TrainerUnitsTest;

TEST_F(StartupTest, MenuStatesFollowTheLogin) {
    // With nobody logged in, only N6 and N9 can be chosen.
    ExpectStates({true, false, false, true, false, false, false});

    CurrentNick = "pupil";
    SetLoggedOutMenus();
    SetUserMenus();
    ExpectStates({true, true, true, true, true, false, false});
    EXPECT_EQ("pupil", Form1->StaticText15->Caption());

    CurrentNick = "ADM";
    SetAdminMenus();
    // The administrator gets ADM2 and ADM1 but loses N7, N9 and N10, which a pupil has.
    ExpectStates({true, false, true, false, false, true, true});
    EXPECT_EQ("ADM", Form1->StaticText15->Caption());
    EXPECT_EQ("Главенников Админ Конфигурович", Form1->StaticText13->Caption());

    // A pupil after the administrator: the administrator's commands go first.
    CurrentNick = "pupil";
    SetLoggedOutMenus();
    SetUserMenus();
    ExpectStates({true, true, true, true, true, false, false});
}

TEST_F(StartupTest, HelpAndAboutStandAtTheRightEndOfTheBar) {
    auto expectRightEnd = [] {
        RECT settings = ItemRect(2), help = ItemRect(3), about = ItemRect(4);
        RECT client;
        GetClientRect(Form1->Handle(), &client);
        // The menu rectangles are in screen coordinates, so the right edge of the client area is
        // converted before the two are compared.
        POINT corner{client.right, 0};
        ClientToScreen(Form1->Handle(), &corner);
        // Items that merely follow each other would touch. A gap of more than 50 pixels shows that
        // the item was pushed to the right, so the window must be wide enough to leave one.
        EXPECT_GT(help.left, settings.right + 50);
        EXPECT_GE(about.left, help.right);
        EXPECT_GE(about.right, corner.x - 4);
    };
    expectRightEnd();
    SetAdminMenus();
    // Switching an item off and on changes the real menu, and the right alignment must outlast
    // that.
    Form1->N1->SetEnabled(false);
    Form1->N1->SetEnabled(true);
    expectRightEnd();
}

TEST_F(StartupTest, ClearLoginChangesNothingOnScreen) {
    CurrentNick = "pupil";
    CurrentProfile.FullName.Set("Иванов Петр");
    CurrentProfile.TotalScore = 12;
    SetLoggedOutMenus();
    SetUserMenus();
    // Empties the nick and the profile in memory only. The labels and the enabled items keep the
    // pupil's state until the menu functions are called.
    ClearLogin();
    EXPECT_EQ("", CurrentNick);
    EXPECT_EQ("", CurrentProfile.FullName.Get());
    EXPECT_EQ(0, CurrentProfile.TotalScore);
    EXPECT_EQ("pupil", Form1->StaticText15->Caption());
    EXPECT_EQ("Иванов Петр", Form1->StaticText13->Caption());
    EXPECT_TRUE(Form1->N7->Enabled());
}

TEST_F(StartupTest, FirstStartUsesTheDefaultsAndCreatesTheEmptyKey) {
    // The handler is called by hand on the form that already exists, so the start-up reading can
    // be repeated within one process.
    Form1->FormCreate(Form1);
    EXPECT_EQ(5, BonusStreak);
    EXPECT_EQ(2, PenaltyStreak);
    EXPECT_EQ(2, BonusPoints);
    EXPECT_EQ(2, PenaltyPoints);
    EXPECT_FALSE(NoSound);
    EXPECT_EQ(!SoundDevicePresent(), SoundMuted());
    EXPECT_EQ(ProgramFolder, UserFolder);
    EXPECT_EQ(20, RangeBound);
    EXPECT_EQ("20", RangeText);
    EXPECT_EQ("0-20", Form1->StaticText18->Caption());
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Quorvin\\Tallen", 0, KEY_READ, &key));
    // Starts at 99 so that a failed query cannot pass for an empty key.
    DWORD values = 99;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(key);
    EXPECT_EQ(0u, values);
}

TEST_F(StartupTest, ScoringSettingsReadFieldByField) {
    struct Case {
        const char* stored;
        int32_t bonusStreak, penaltyStreak, bonusPoints, penaltyPoints;
    };
    // A field that is missing or is no number takes its own default from 5, 2, 2, 2: "7|q|3" gives
    // 7, 2, 3, 2. Leading blanks are accepted, but a blank after the number is not, so "4 " falls
    // back to 5. "$A" and "0x2" are read as hexadecimal, -1 passes without a range check, and
    // fields after the fourth are ignored.
    const Case cases[] = {
        {"7|q|3", 7, 2, 3, 2},       {"  4|3|1|1", 4, 3, 1, 1}, {"4 |3|1|1", 5, 3, 1, 1}, {"0|-1|$A|0x2", 0, -1, 10, 2},
        {"1|2|3|4|5|6", 1, 2, 3, 4}, {"", 5, 2, 2, 2},          {"9", 9, 2, 2, 2},
    };
    for (const Case& c : cases) {
        WriteSetting("AdmConf", c.stored);
        // The cases run one after another on the same variables, so each start must set all four,
        // defaults included.
        Form1->FormCreate(Form1);
        EXPECT_EQ(c.bonusStreak, BonusStreak) << c.stored;
        EXPECT_EQ(c.penaltyStreak, PenaltyStreak) << c.stored;
        EXPECT_EQ(c.bonusPoints, BonusPoints) << c.stored;
        EXPECT_EQ(c.penaltyPoints, PenaltyPoints) << c.stored;
    }
}

TEST_F(StartupTest, UserFolderAndSoundSwitchFromTheRegistry) {
    // The stored path ends in three backslashes, and start-up must reduce them to one.
    WriteSetting("PathUser", "C:\\Pupils\\\\\\");
    {
        TRegistry registry;
        registry.RootKey = HKEY_LOCAL_MACHINE;
        ASSERT_TRUE(registry.OpenKey(SettingsKey, false));
        // Any number other than 0 is meant to switch the sound off, so the test uses 5 and not 1.
        registry.WriteInteger("NoSound", 5);
    }
    Form1->FormCreate(Form1);
    EXPECT_EQ("C:\\Pupils\\", UserFolder);
    EXPECT_TRUE(NoSound);
    EXPECT_TRUE(SoundMuted());

    // Taken from the program folder, not from the current one, which every file search moves.
    WriteSetting("PathUser", "");
    Form1->FormCreate(Form1);
    EXPECT_EQ(ProgramFolder, UserFolder);
    // The step into "rel" and back out cancels itself, which leaves "users" under the program
    // folder, with the closing backslash added.
    WriteSetting("PathUser", "rel\\..\\users");
    Form1->FormCreate(Form1);
    EXPECT_EQ(ProgramFolder + "users\\", UserFolder);
}

TEST_F(StartupTest, WrongRegistryTypeEndsStartUpAtThatRead) {
    WriteSetting("NoSound", "1");
    // Values that start-up would replace. Finding them unchanged afterwards shows that it stopped
    // at NoSound, before it set the range.
    RangeBound = 0;
    RangeText.clear();
    try {
        Form1->FormCreate(Form1);
        FAIL() << "no registry error";
    } catch (const ERegistryException& error) {
        EXPECT_EQ("Invalid data type for 'NoSound'", error.Message());
    }
    EXPECT_EQ(0, RangeBound);
    EXPECT_EQ("", RangeText);
    // The label still shows the text from before this failed start.
    EXPECT_EQ("0-20", Form1->StaticText18->Caption());

    // The length of the text decides the error. One letter fits into the room for a number and
    // fails on its type, while this text is too long and the read itself fails.
    WriteSetting("NoSound", "longer");
    // The inner catch checks the message and throws again, so EXPECT_THROW can still check the
    // type.
    EXPECT_THROW(
        try { Form1->FormCreate(Form1); } catch (const ERegistryException& error) {
            EXPECT_EQ("Failed to get data for 'NoSound'", error.Message());
            throw;
        },
        ERegistryException);
}

// Moved right, "Помощь" stays a command of the bar: no drop-down opens to take the keyboard.
TEST_F(StartupTest, HelpItemStaysACommandAtTheRightEnd) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask  = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
    // TRUE makes the 3 a position in the bar and not a command id.
    ASSERT_TRUE(GetMenuItemInfoW(Form1->MainMenu1->Handle(), 3, TRUE, &info));
    EXPECT_EQ(nullptr, info.hSubMenu);
    EXPECT_EQ(Form1->N3->Command(), info.wID);
    EXPECT_TRUE(info.fType & MFT_RIGHTJUSTIFY);

    int clicks         = 0;
    // The form is shared by the tests, so the handler is swapped for a counter and put back after
    // the message.
    TNotifyEvent help  = Form1->N3->OnClick;
    Form1->N3->OnClick = [&](TObject*) { ++clicks; };
    // This is the message that Windows sends when a menu command is chosen: the id in the low word
    // and 0 in the high word.
    SendMessageW(Form1->Handle(), WM_COMMAND, MAKEWPARAM(info.wID, 0), 0);
    Form1->N3->OnClick = help;
    EXPECT_EQ(1, clicks);
}
