/*
 * Logs a user or the administrator in. Button1Click, which Enter in either box also calls, first
 * ends the present login, then checks the password against the digest in the registry for the
 * administrator or in the profile for a user. CurrentNick is set only after the password is
 * accepted, and the menus follow it.
 */
#include "trainer/Unit4.h"

#include "trainer/Unit1.h"
#include "vcl/dialogs.h"
#include "vcl/registry.h"

TForm4* Form4 = nullptr;

namespace {

constexpr TLook kLabel{.Color = clRed};

// Opened for reading only, because HKEY_LOCAL_MACHINE normally refuses write access without
// administrator rights and a login must work without them.
AnsiString StoredAdminDigest() {
    TRegistry registry(KEY_READ);
    registry.RootKey = HKEY_LOCAL_MACHINE;
    registry.OpenKey(AdminPasswordKey, false);
    return registry.ReadString("MyPass");
}

// True, after saying so and emptying the password box, when the typed password is not accepted.
bool PasswordRefused(const AnsiString& storedDigest, const AnsiString& typedPassword) {
    if (PasswordAccepted(storedDigest, typedPassword)) return false;
    ShowMessage("Неверный пароль");
    Form4->Edit1->SetText("");
    return true;
}

}  // namespace

TForm4::TForm4() : TForm("Form4", "Login", {0, 0, 290, 170}, TBorderStyle::Dialog) {
    StaticText1 = new TStaticText(this, "StaticText1", {16, 18, 60, 16}, "Ник", kLabel);
    ComboBox1   = new TComboBox(this, "ComboBox1", {90, 14, 176, 24}, AdminNick);
    StaticText2 = new TStaticText(this, "StaticText2", {16, 54, 60, 16}, "Пароль", kLabel);
    Edit1       = new TEdit(this, "Edit1", {90, 50, 176, 24}, "");
    Button1     = new TButton(this, "Button1", {90, 90, 100, 28}, "Войти");
    Edit1->SetPasswordChar('*');
    SetTabOrder({ComboBox1, Edit1, Button1});
    OnCreate              = [this](TObject* sender) { FormCreate(sender); };
    Button1->OnClick      = [this](TObject* sender) { Button1Click(sender); };
    Edit1->OnKeyPress     = [this](TObject* sender, char& key) { Edit1KeyPress(sender, key); };
    ComboBox1->OnKeyPress = [this](TObject* sender, char& key) { ComboBox1KeyPress(sender, key); };
}

// Puts the administrator's nick ahead of the users found; the new-user window searches this same
// list for taken nicks.
void TForm4::FormCreate(TObject*) {
    ComboBox1->AddItem(AdminNick);
    for (const AnsiString& nick : UserNicks()) ComboBox1->AddItem(nick);
}

void TForm4::Button1Click(TObject*) {
    if (RefusedDuringDrill() || TypedTextRefused({{ComboBox1, "Ник"}, {Edit1, "Пароль"}})) return;
    AnsiString nick     = ComboBox1->Text();
    AnsiString password = Edit1->Text();
    // The old login ends before any check, so each refusal below leaves nobody logged in.
    ClearLogin();
    ShowLoggedOut();
    if (IsAdminNick(nick)) {
        const AnsiString stored = StoredAdminDigest();
        if (PasswordRefused(stored, password)) return;
        // The change-password window compares the old password with this digest, so the
        // administrator's must be in the profile too.
        CurrentProfile.Digest.Set(stored);
        CurrentNick = nick;
        SetAdminMenus();
    } else {
        if (!NickNamesUser(nick)) {
            ShowMessage("Нет такого имени");
            return;
        }
        // Reads straight into the shared profile; until CurrentNick is set below, its contents do
        // not count as a login.
        if (!ReadProfileOrSay(nick, CurrentProfile, "Error 1")) return;
        if (PasswordRefused(CurrentProfile.Digest.Get(), password)) return;
        SetLoggedOutMenus();
        CurrentNick = nick;
        SetUserMenus();
    }
    Edit1->SetText("");
    Hide();
}

void TForm4::Edit1KeyPress(TObject* sender, char& key) {
    if (key == '\r') Button1Click(sender);
}

void TForm4::ComboBox1KeyPress(TObject* sender, char& key) {
    if (key == '\r') Button1Click(sender);
}
