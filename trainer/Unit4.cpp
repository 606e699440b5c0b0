#include "trainer/Unit4.h"

#include <vector>

#include "trainer/Unit1.h"
#include "util/mysys.h"
#include "vcl/dialogs.h"
#include "vcl/files.h"
#include "vcl/registry.h"

TForm4* Form4 = nullptr;

namespace {

constexpr TLook kLabel{.Color = clRed};
constexpr char kAdmin[] = "ADM";

AnsiString StoredAdminDigest() {
    TRegistry registry(KEY_READ);
    registry.RootKey = HKEY_LOCAL_MACHINE;
    registry.OpenKey(AdminPasswordKey, false);
    return registry.ReadString("MyPass");
}

bool NamesPupil(const AnsiString& nick) {
    return !NickHasForbiddenCharacter(nick) && !NickNamesDevice(nick) && FileExists(ProfileFile(nick));
}

}  // namespace

const char ForbiddenNickCharacters[] = ".:\\|/";

bool NickHasForbiddenCharacter(const AnsiString& nick) {
    return nick.find_first_of(ForbiddenNickCharacters) != AnsiString::npos;
}

TForm4::TForm4() : TForm("Form4", "Login", {0, 0, 290, 170}, TBorderStyle::Dialog) {
    StaticText1 = new TStaticText(this, "StaticText1", {16, 18, 60, 16}, "Ник", kLabel);
    ComboBox1   = new TComboBox(this, "ComboBox1", {90, 14, 176, 24}, "ADM");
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

void TForm4::FormCreate(TObject*) {
    std::vector<AnsiString> paths;
    FindFilesByMask("*.vorkel", UserFolder, false, paths);
    ComboBox1->AddItem(kAdmin);
    for (const AnsiString& path : paths) ComboBox1->AddItem(FileNameStem(path));
}

void TForm4::Button1Click(TObject*) {
    if (RefusedDuringDrill() || TypedTextRefused({{ComboBox1, "Ник"}, {Edit1, "Пароль"}})) return;
    AnsiString nick     = ComboBox1->Text();
    AnsiString password = Edit1->Text();
    ClearLogin();
    ShowLoggedOut();
    if (nick != kAdmin && !NamesPupil(nick)) {
        ShowMessage("Нет такого имени");
        return;
    }
    if (nick == kAdmin) {
        AnsiString stored = StoredAdminDigest();
        if (!PasswordAccepted(stored, password)) {
            ShowMessage("Неверный пароль");
            Edit1->SetText("");
            return;
        }
        CurrentProfile.Digest.Set(stored);
        CurrentNick = kAdmin;
        SetAdminMenus();
        Hide();
        Edit1->SetText("");
        return;
    }
    if (!ReadProfileOrSay(nick, CurrentProfile, "Error 1")) return;
    if (!PasswordAccepted(CurrentProfile.Digest.Get(), password)) {
        ShowMessage("Неверный пароль");
        Edit1->SetText("");
        return;
    }
    SetLoggedOutMenus();
    CurrentNick = nick;
    SetUserMenus();
    Edit1->SetText("");
    Hide();
}

void TForm4::Edit1KeyPress(TObject* sender, char& key) {
    if (key == '\r') Button1Click(sender);
}

void TForm4::ComboBox1KeyPress(TObject* sender, char& key) {
    if (key == '\r') Button1Click(sender);
}
