/*
 * Creates a user's profile from the nick, password and full name typed. Button1Click asks
 * RefusalOf for the first failing check, ends the present login, builds the new profile in
 * CurrentProfile and writes it. The new user is not logged in by this: CurrentNick stays empty,
 * and the nick is only added to the login window's list.
 */
#include "trainer/Unit6.h"

#include "trainer/Unit1.h"
#include "trainer/Unit4.h"
#include "util/mystr.h"
#include "util/mysys.h"
#include "vcl/dialogs.h"

TForm6* Form6 = nullptr;

namespace {

// Both nicks go through UpperCyr, so a difference in case does not make a new nick. The list also
// holds the administrator's nick, which is thereby reserved.
bool InLoginList(const AnsiString& nick) {
    AnsiString upper = UpperCyr(nick);
    for (int i = 0; i < Form4->ComboBox1->ItemCount(); ++i)
        if (UpperCyr(Form4->ComboBox1->Item(i)) == upper) return true;
    return false;
}

constexpr char kNameTaken[] = "Такое имя уже есть";

}  // namespace

TForm6::TForm6() : TForm("Form6", "Новый пользователь", {0, 0, 420, 250}, TBorderStyle::Dialog) {
    StaticText1 = new TStaticText(this, "StaticText1", {16, 20, 120, 16}, "Ник");
    Edit1       = new TEdit(this, "Edit1", {140, 16, 150, 24}, "");
    StaticText3 = new TStaticText(this, "StaticText3", {16, 54, 120, 16}, "Пароль");
    Edit3       = new TEdit(this, "Edit3", {140, 50, 150, 24}, "");
    StaticText4 = new TStaticText(this, "StaticText4", {16, 88, 120, 16}, "Повтор пароля");
    Edit4       = new TEdit(this, "Edit4", {140, 84, 150, 24}, "");
    StaticText2 = new TStaticText(this, "StaticText2", {16, 122, 120, 16}, "ФИО");
    Edit2       = new TEdit(this, "Edit2", {140, 118, 256, 24}, "");
    Button1     = new TButton(this, "Button1", {140, 160, 180, 30}, "Создать пользователя");
    Edit3->SetPasswordChar('*');
    Edit4->SetPasswordChar('*');
    SetTabOrder({Edit1, Edit2, Edit3, Edit4, Button1});
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
}

AnsiString TForm6::RefusalOf(const AnsiString& nick, const AnsiString& fullName) const {
    if (InLoginList(nick)) return kNameTaken;
    if (NickHasForbiddenCharacter(nick))
        return AnsiString("Недопустимые символы в нике (") + ForbiddenNickCharacters + ")";
    if (fullName.find('|') != AnsiString::npos) return "Недопустимые символы в ФИО (|)";
    if (nick.empty()) return "Вы должны написать ник";
    if (fullName.empty()) return "Вы должны написать ФИО";
    if (Edit3->Text() != Edit4->Text()) return "Пароль и его повтор не совпадают";
    // The list check above sees only nicks in the login window; this one also finds a user who is
    // not listed there.
    if (NickNamesUser(nick)) return kNameTaken;
    return {};
}

void TForm6::Button1Click(TObject*) {
    if (RefusedDuringDrill() ||
        TypedTextRefused({{Edit1, "Ник"}, {Edit3, "Пароль"}, {Edit4, "Повтор пароля"}, {Edit2, "ФИО"}}))
        return;
    // Only the nick is trimmed, so one made of spaces becomes empty and is refused; the full name
    // is kept as typed.
    AnsiString nick     = TrimText(Edit1->Text());
    AnsiString fullName = Edit2->Text();
    AnsiString refusal  = RefusalOf(nick, fullName);
    if (!refusal.empty()) {
        ShowMessage(refusal);
        return;
    }
    Edit1->SetText(nick);
    // Also zeroes the totals in CurrentProfile, so the new user does not inherit those of the user
    // logged in before.
    ClearLogin();
    ShowLoggedOut();
    CurrentProfile.Digest.Set(PasswordDigestText(Edit3->Text()));
    CurrentProfile.FullName.Set(fullName);
    ForceFolderPath(UserFolder);
    try {
        WriteProfile(nick, CurrentProfile);
    } catch (const EProfileWriteError& error) {
        if (error.RecordUnwritten) throw;  // the platform's error box for the failed write
        // The boxes keep their text here, so that another nick can be tried at once.
        ShowMessage("Измените ник , не могу создать файл конфигурации - " + UserFolder + nick);
        return;
    }
    ShowMessage("Пользователь создан");
    // Added only after the profile is written, so the new user can log in without a restart.
    Form4->ComboBox1->AddItem(nick);
    for (TEdit* box : {Edit1, Edit2, Edit3, Edit4}) box->SetText("");
    Hide();
}
