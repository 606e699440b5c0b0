/*
 * Changes the password of whoever is logged in. Button1Click checks the old password against the
 * digest that the login left in CurrentProfile, puts the new digest there, and stores it: a user's
 * in the profile file, the administrator's in the registry. When storing fails, the old digest
 * goes back, so that memory agrees with what is stored.
 */
#include "trainer/Unit7.h"

#include "trainer/Unit1.h"
#include "vcl/dialogs.h"
#include "vcl/registry.h"

TForm7* Form7 = nullptr;

namespace {

// Writes the administrator's digest; false when the key cannot be opened with full access.
bool StoreAdminDigest(const AnsiString& digest) {
    TRegistry registry(KEY_ALL_ACCESS);
    registry.RootKey = HKEY_LOCAL_MACHINE;
    if (!registry.OpenKey(AdminPasswordKey, true)) return false;
    registry.WriteString("MyPass", digest);
    registry.CloseKey();
    return true;
}

}  // namespace

TForm7::TForm7() : TForm("Form7", "Изменение пароля", {0, 0, 400, 220}, TBorderStyle::Dialog) {
    StaticText1 = new TStaticText(this, "StaticText1", {16, 20, 160, 16}, "Старый пароль");
    Edit1       = new TEdit(this, "Edit1", {180, 16, 190, 24}, "");
    StaticText2 = new TStaticText(this, "StaticText2", {16, 54, 160, 16}, "Новый пароль");
    Edit2       = new TEdit(this, "Edit2", {180, 50, 190, 24}, "");
    StaticText3 = new TStaticText(this, "StaticText3", {16, 88, 160, 16}, "Повтор нового пароля");
    Edit3       = new TEdit(this, "Edit3", {180, 84, 190, 24}, "");
    Button1     = new TButton(this, "Button1", {180, 126, 120, 30}, "Изменить");
    for (TEdit* box : {Edit1, Edit2, Edit3}) box->SetPasswordChar('*');
    SetTabOrder({Edit1, Edit2, Edit3, Button1});
    Button1->OnClick  = [this](TObject* sender) { Button1Click(sender); };
    Edit3->OnKeyPress = [this](TObject* sender, char& key) { Edit3KeyPress(sender, key); };
}

void TForm7::Button1Click(TObject*) {
    if (RefusedWithoutLogin() ||
        TypedTextRefused({{Edit1, "Старый пароль"}, {Edit2, "Новый пароль"}, {Edit3, "Повтор нового пароля"}}))
        return;
    if (!PasswordAccepted(CurrentProfile.Digest.Get(), Edit1->Text())) {
        ShowMessage("Неверный старый пароль");
        // Only the box at fault is emptied; the new password and its repeat stay for the next try.
        Edit1->SetText("");
        return;
    }
    if (Edit2->Text() != Edit3->Text()) {
        ShowMessage("Новый пароль и его повтор не совпадают");
        Edit2->SetText("");
        Edit3->SetText("");
        return;
    }
    // Kept for the two failure paths, because the new digest must be in CurrentProfile before
    // SaveCurrentProfile can write it.
    AnsiString oldDigest = CurrentProfile.Digest.Get();
    CurrentProfile.Digest.Set(PasswordDigestText(Edit2->Text()));
    if (!AdminLoggedIn()) {
        // A failed save leaves the window open for another try, while the administrator's failure
        // below hides it, since missing rights cannot be gained here.
        if (!SaveCurrentProfile()) {
            CurrentProfile.Digest.Set(oldDigest);
            return;
        }
    } else if (!StoreAdminDigest(CurrentProfile.Digest.Get())) {
        CurrentProfile.Digest.Set(oldDigest);
        ShowMessage("Чтобы изменить пароль ADM нужны права администратора на компьютере");
        Hide();
        return;
    }
    ShowMessage("Пароль изменен");
    Hide();
}

// Button1Click empties boxes only on a refusal; this clears all three whatever came before, and
// needs Form7 to exist.
void EmptyPasswordBoxes() {
    for (TEdit* box : {Form7->Edit1, Form7->Edit2, Form7->Edit3}) box->SetText("");
}

void TForm7::Edit3KeyPress(TObject* sender, char& key) {
    if (key == '\r') Button1Click(sender);
}
