// Accounts through the running trainer: a new pupil, the login with its
// refusals, and the administrator's password.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "support/testsupport.h"
#include "ui/accounts.h"
#include "ui/driver.h"

namespace ui {
namespace {

const Pupil kMasha{"Маша", "Секрет7", "Иванова Мария Петровна"};
const char kAdminName[]   = "Главенников Админ Конфигурович";
// What AdminPasswordValue must return once the administrator has set the password "abc".
const char kDigestOfAbc[] = "-7593534561326243761-760892304854140213";

AnsiString LabelText(HWND mainWindow, const AnsiString& name) { return ReadText(Control(mainWindow, name)); }

// Two empty strings stand for nobody logged in.
void ExpectShownLogin(HWND mainWindow, const AnsiString& nick, const AnsiString& fullName) {
    EXPECT_EQ(LabelText(mainWindow, "StaticText15"), nick);
    EXPECT_EQ(LabelText(mainWindow, "StaticText13"), fullName);
}

using AccountsTest = TrainerTest;

TEST_F(AccountsTest, NewPupilIsListedAtOnceAndLogsInWithTheNickInAnotherCase) {
    // A profile that exists before the trainer starts; the login list must show it as "Petya", the
    // file name without its extension.
    WriteWholeFile(folder_.File("Petya.vorkel"), AnsiString(kProfileSize, '\0'));
    TrainerProcess trainer(folder_.Path());
    HWND mainWindow = trainer.WaitForMainWindow();
    InvokeMenuItem(mainWindow, "N6");
    HWND login   = trainer.WaitForWindow(kLoginCaption);
    HWND nickBox = Control(login, "ComboBox1");
    EXPECT_EQ(ComboItems(nickBox), (std::vector<AnsiString>{"ADM", "Petya"}));

    // The login window stays open meanwhile, so the same list box, read again below, shows whether
    // the new pupil is added without reopening the window.
    CreatePupil(trainer, mainWindow, kMasha);
    EXPECT_EQ(ComboItems(nickBox), (std::vector<AnsiString>{"ADM", "Petya", "Маша"}));
    EXPECT_EQ(FileSizeAt(folder_.File("Маша.vorkel")), kProfileSize);

    // Every letter has the other case than in "Маша", yet the login must find the same pupil.
    SetText(nickBox, "мАША");
    SetText(Control(login, "Edit1"), kMasha.password);
    PressEnter(Control(login, "Edit1"));
    trainer.WaitUntilHidden(login);
    // The nick is shown as typed, the full name as it was given at creation.
    ExpectShownLogin(mainWindow, "мАША", kMasha.fullName);
    EXPECT_EQ(ReadText(Control(login, "Edit1")), "");

    CloseAndExpectCleanExit(trainer, mainWindow);
}

// One refused attempt: what is typed, the message expected, and whether the password box still
// holds the typed text afterwards.
struct FailedLogin {
    const char* name;
    const char* nick;
    const char* password;
    const char* message;
    bool passwordKept;
};

// Each attempt follows a pupil's login, whose labels the failure takes away.
TEST_F(AccountsTest, FailedLoginShowsItsMessageAndLeavesNobodyLoggedInOnScreen) {
    // Only the first row names an existing account, so it alone gets the password message and an
    // emptied box. The others fail on the name: "adm" shows that the administrator's nick, unlike
    // a pupil's, must match in case, and the last two that blanks around a nick are not trimmed.
    const FailedLogin attempts[] = {
        {"WrongPassword", "Маша", "секрет8", "Неверный пароль", false},
        {"AdmInSmallLetters", "adm", "", "Нет такого имени", true},
        {"LeadingBlank", " Маша", "Секрет7", "Нет такого имени", true},
        {"TrailingBlank", "Маша ", "Секрет7", "Нет такого имени", true},
    };
    TrainerProcess trainer(folder_.Path());
    HWND mainWindow = trainer.WaitForMainWindow();
    CreatePupil(trainer, mainWindow, kMasha);
    for (const FailedLogin& attempt : attempts) {
        SCOPED_TRACE(attempt.name);
        // A good login first fills both labels; without it the check for empty labels at the end
        // of the round would prove nothing. From the second round on, the login window is still
        // open from the refusal before.
        LogIn(trainer, mainWindow, kMasha.nick, kMasha.password);
        ExpectShownLogin(mainWindow, kMasha.nick, kMasha.fullName);

        HWND login = SubmitLogin(trainer, mainWindow, attempt.nick, attempt.password);
        trainer.AcceptMessageBox(attempt.message);
        EXPECT_TRUE(IsWindowVisible(login));
        EXPECT_EQ(ReadText(Control(login, "Edit1")), attempt.passwordKept ? attempt.password : "");
        ExpectShownLogin(mainWindow, "", "");
    }
    CloseAndExpectCleanExit(trainer, mainWindow);
}

TEST_F(AccountsTest, AdministratorWithoutPasswordLogsInEmptyAndSetsOne) {
    // The empty login below works only while no administrator password is stored, so the test
    // stops here if one is.
    ASSERT_FALSE(AdminPasswordValue().has_value());
    TrainerProcess trainer(folder_.Path());
    HWND mainWindow = trainer.WaitForMainWindow();

    InvokeMenuItem(mainWindow, "N6");
    HWND login   = trainer.WaitForWindow(kLoginCaption);
    HWND nickBox = Control(login, "ComboBox1");
    // The window already offers "ADM" with an empty password, so Enter alone is enough to log in.
    EXPECT_EQ(ReadText(nickBox), "ADM");
    EXPECT_EQ(ReadText(Control(login, "Edit1")), "");
    // The key goes to the edit part inside the combo box.
    PressEnter(ComboEdit(nickBox));
    trainer.WaitUntilHidden(login);
    ExpectShownLogin(mainWindow, "ADM", kAdminName);

    InvokeMenuItem(mainWindow, "N8");
    HWND change = trainer.WaitForWindow("Изменение пароля");
    SetText(Control(change, "Edit2"), "abc");
    SetText(Control(change, "Edit3"), "abc");
    PressEnter(Control(change, "Edit3"));
    trainer.AcceptMessageBox("Пароль изменен");
    trainer.WaitUntilHidden(change);
    EXPECT_EQ(AdminPasswordValue(), AnsiString(kDigestOfAbc));

    // The empty password that worked before must now be refused, and the refusal also logs out the
    // administrator who was still logged in.
    SubmitLogin(trainer, mainWindow, "ADM", "");
    trainer.AcceptMessageBox("Неверный пароль");
    ExpectShownLogin(mainWindow, "", "");
    LogIn(trainer, mainWindow, "ADM", "abc");
    ExpectShownLogin(mainWindow, "ADM", kAdminName);

    CloseAndExpectCleanExit(trainer, mainWindow);
}

// A message box blocks every window of the program: while the administrator's
// question is up, nobody can log in from the main window and answer it as
// another user.
TEST_F(AccountsTest, AnAdministratorsQuestionBlocksEveryWindowUntilItIsAnswered) {
    TrainerProcess trainer(folder_.Path());
    HWND mainWindow = trainer.WaitForMainWindow();
    CreatePupil(trainer, mainWindow, kMasha);
    // No password has been set in this test, so the empty one is accepted.
    LogIn(trainer, mainWindow, "ADM", "");
    InvokeMenuItem(mainWindow, "ADM2");
    HWND service = trainer.WaitForWindow("Сервис АДМ");
    SetText(Control(service, "ComboBox1"), kMasha.nick);
    ClickButton(Control(service, "Button2"));
    // The question is left unanswered on purpose; the checks up to PressDialogButton need it on
    // screen.
    const MessageBoxView question = trainer.WaitForMessageBox();
    ASSERT_EQ(question.text, "Обнулить пароль?");

    SendMenuCommand(mainWindow, "N6");
    // Looks among hidden windows too, because the login window was hidden by the login above and
    // must have stayed so.
    EXPECT_FALSE(IsWindowVisible(trainer.FindTopWindow(kLoginCaption, Visibility::Any)));
    EXPECT_FALSE(IsWindowEnabled(mainWindow));
    EXPECT_FALSE(IsWindowEnabled(service));

    PressDialogButton(question, IDOK);
    trainer.AcceptMessageBox("Пароль обнулен");
    // The command sent during the question had no late effect: the same administrator is logged
    // in, and both windows take input again.
    ExpectShownLogin(mainWindow, "ADM", kAdminName);
    EXPECT_TRUE(IsWindowEnabled(mainWindow));
    EXPECT_TRUE(IsWindowEnabled(service));
    CloseAndExpectCleanExit(trainer, mainWindow);
}

// The login window's command while its own box is up is not taken: once the
// box is answered, the login window takes the keyboard again.
TEST_F(AccountsTest, ALoginCommandWhileTheLoginsBoxIsUpLeavesTheLoginWindowUsable) {
    TrainerProcess trainer(folder_.Path());
    HWND mainWindow          = trainer.WaitForMainWindow();
    // No account has this nick, so the refusal box comes up and blocks the windows.
    HWND login               = SubmitLogin(trainer, mainWindow, "Никто", "");
    const MessageBoxView box = trainer.WaitForMessageBox();
    ASSERT_EQ(box.text, "Нет такого имени");

    SendMenuCommand(mainWindow, "N6");
    EXPECT_FALSE(IsWindowEnabled(mainWindow));

    PressDialogButton(box, IDOK);
    // The focus may come back a moment after the box goes, so it is polled. IsChild is false for
    // the login window itself, which means that one of its controls must have the focus.
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(login) && IsChild(login, FocusedWindowOf(login)); }))
        << "the login window does not take the keyboard after its box";
    HWND nickBox = Control(login, "ComboBox1");
    // The password box was left empty by the first attempt, so changing the nick is enough to log
    // in.
    SetText(nickBox, "ADM");
    PressEnter(ComboEdit(nickBox));
    trainer.WaitUntilHidden(login);
    ExpectShownLogin(mainWindow, "ADM", kAdminName);
    CloseAndExpectCleanExit(trainer, mainWindow);
}

}  // namespace
}  // namespace ui
