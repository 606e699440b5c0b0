/*
 * Serves an administrator's commands on stored user profiles and on the records table. Filling the
 * user box also fills ListedUsers, and the buttons for one user go through SelectedNick, which
 * turns the box's text back into a nick; an empty nick means the administrator has been told and
 * the command stops. Deletion and the two resets ask for confirmation first. ServiceProfile is one
 * shared buffer that listing the users overwrites too, so a change to a profile has to read it,
 * alter it and write it in one go.
 */
#include "trainer/Unit9.h"

#include <cstring>
#include <vector>

#include "trainer/Unit1.h"
#include "trainer/Unit10.h"
#include "trainer/Unit8.h"
#include "util/mystr.h"
#include "util/mysys.h"
#include "vcl/dialogs.h"
#include "vcl/files.h"

TForm9* Form9 = nullptr;

UserProfile ServiceProfile{};
const char QuestionCaption[] = "Вопрос";

namespace {

constexpr char kShortcutName[] = "Таллен.lnk";

// Each item of ComboBox1 with the nick it was made from: a nick holding "("
// is found from its item rather than cut at the bracket.
struct ListedUser {
    AnsiString item;
    AnsiString nick;
};
std::vector<ListedUser> ListedUsers;

AnsiString ItemText(const AnsiString& nick, const AnsiString& fullName) { return nick + " (" + fullName + ")"; }

// The nick of the list item the text equals, or an empty text.
AnsiString ListedNickOf(const AnsiString& text) {
    // Whole items are compared, and the first match wins when two items read the same.
    for (const ListedUser& user : ListedUsers)
        if (user.item == text) return user.nick;
    return {};
}

// OK to the question, and the administrator still logged in when it was given.
bool Confirmed(const AnsiString& question, UINT flags) {
    // The login is checked after the box closes: a message box keeps dispatching messages while it
    // waits, so the state may have changed by the time OK is pressed.
    return MessageBoxAnsi(Form9->Handle(), question, QuestionCaption, MB_OKCANCEL | flags) == IDOK &&
           AdminStillLoggedIn();
}

}  // namespace

TForm9::TForm9() : TForm("Form9", "Сервис АДМ", {0, 0, 520, 258}, TBorderStyle::Dialog) {
    Button4 = new TButton(this, "Button4", {16, 14, 480, 30}, "Сводная таблица результатов по пользователям");
    Button3 = new TButton(this, "Button3", {16, 52, 236, 30}, "Отправить ярлык на рабочий стол");
    Button6   = new TButton(this, "Button6", {260, 52, 236, 30}, "Сбросить таблицу рекордов");
    GroupBox1 = new TGroupBox(this, "GroupBox1", {16, 94, 480, 116}, "Отдельный пользователь");
    // From here the parent is GroupBox1, so positions count from its corner: Button1 at 12, 70
    // lies at 28, 164 in the window.
    StaticText1 = new TStaticText(GroupBox1, "StaticText1", {12, 30, 150, 16}, "Выберите пользователя");
    ComboBox1 = new TComboBox(GroupBox1, "ComboBox1", {170, 26, 298, 24}, "");
    Button1   = new TButton(GroupBox1, "Button1", {12, 70, 148, 30}, "Посмотреть статистику");
    Button5   = new TButton(GroupBox1, "Button5", {166, 70, 148, 30}, "Удалить пользователя");
    Button2   = new TButton(GroupBox1, "Button2", {320, 70, 148, 30}, "Обнулить пароль");

    // The handlers are all wired through AdminCommand; a button added here needs the same wrapper.
    Button1->OnClick = AdminCommand([this](TObject* sender) { Button1Click(sender); });
    Button5->OnClick = AdminCommand([this](TObject* sender) { Button5Click(sender); });
    Button2->OnClick = AdminCommand([this](TObject* sender) { Button2Click(sender); });
    Button4->OnClick = AdminCommand([this](TObject* sender) { Button4Click(sender); });
    Button6->OnClick = AdminCommand([this](TObject* sender) { Button6Click(sender); });
    Button3->OnClick = AdminCommand([this](TObject* sender) { Button3Click(sender); });
}

bool ReadServiceProfile(const AnsiString& nick) { return ReadProfileOrSay(nick, ServiceProfile, "Error 12 :" + nick); }

bool WriteServiceProfile(const AnsiString& nick) {
    return WriteProfileOrSay(nick, ServiceProfile, "Error 14", "Error 15");
}

void FillUserCombo() {
    TComboBox* combo = Form9->ComboBox1;
    // The box and ListedUsers are emptied and refilled together, otherwise an item could be
    // matched to a nick from an earlier listing.
    combo->ClearItems();
    ListedUsers.clear();
    for (const AnsiString& nick : UserNicks()) {
        // A user whose profile cannot be read stays in the list with an empty full name, as "nick
        // ()", and so can still be chosen for deletion.
        const AnsiString fullName = ReadServiceProfile(nick) ? ServiceProfile.FullName.Get() : AnsiString();
        const AnsiString item     = ItemText(nick, fullName);
        combo->AddItem(item);
        ListedUsers.push_back({item, nick});
    }
}

AnsiString SelectedNick() {
    if (TypedTextRefused({{Form9->ComboBox1, "Выберите пользователя"}})) return {};
    const AnsiString text = Form9->ComboBox1->Text();
    AnsiString nick       = ListedNickOf(text);
    // Text that matches no listed item is cut at the bracket and trimmed: "user1 (Full Name)"
    // gives "user1".
    if (nick.empty()) nick = TrimText(FieldAt(1, text, '('));
    // A listed nick is checked as well, because deleting a user does not refill the box and its
    // item stays there.
    if (!NickNamesUser(nick)) {
        ShowMessage("Выберите пользователя");
        return {};
    }
    return nick;
}

void TForm9::Button1Click(TObject*) {
    const AnsiString nick = SelectedNick();
    if (nick.empty()) return;
    // ShowStatistics takes its nick from this variable, so it must be set first, and the return
    // above keeps an empty nick from reaching it.
    StatisticsNick = nick;
    ShowStatistics();
}

void TForm9::Button5Click(TObject*) {
    const AnsiString nick = SelectedNick();
    // With no user chosen the question is not asked.
    if (nick.empty() || !Confirmed("Удалить пользователя?", MB_ICONQUESTION)) return;
    DeleteFileForce(ProfileFile(nick));
    // The outcome is judged by whether the file is still there.
    ShowMessage(FileExists(ProfileFile(nick)) ? "Не удалось удалить пользователя" : "Пользователь удален");
}

void TForm9::Button2Click(TObject*) {
    const AnsiString nick = SelectedNick();
    if (nick.empty() || !Confirmed("Обнулить пароль?", MB_ICONQUESTION)) return;
    // Loads this user's record over whatever the buffer held, so that the write below changes the
    // digest and keeps the other fields.
    if (!ReadServiceProfile(nick)) return;
    ServiceProfile.Digest.length = 0;
    // The characters are cleared along with the length, so no part of the old digest is stored
    // again.
    std::memset(ServiceProfile.Digest.chars, 0, sizeof(ServiceProfile.Digest.chars));
    if (WriteServiceProfile(nick)) ShowMessage("Пароль обнулен");
}

void TForm9::Button4Click(TObject*) {
    FillSummaryTable();
    Form10->Show();
}

void TForm9::Button6Click(TObject*) {
    // MB_DEFBUTTON2 puts the default on Cancel, so pressing Enter at once resets nothing.
    if (!Confirmed("Сбросить таблицу рекордов?", MB_ICONWARNING | MB_DEFBUTTON2)) return;
    try {
        // Failure arrives as an exception; the return in the handler keeps the success message
        // from following the error.
        ResetRecordsTable();
    } catch (const ERecordsTableError& error) {
        ShowMessage(error.Message());
        return;
    }
    ShowMessage("Таблица рекордов сброшена");
}

void TForm9::Button3Click(TObject*) {
    const AnsiString desktop = DesktopFolder();
    if (desktop.empty()) return;
    // The name is appended without a separator, so the folder has to end with one.
    WriteShortcut(desktop + kShortcutName, "", ProgramFileName());
}
