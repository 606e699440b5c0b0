/*
 * Edits the scoring, the user folder and the sound switch, and stores them in the registry. The
 * table kRows ties each numeric box to its spin buttons, its variable and its limits, so loading,
 * typing, spinning and saving share the same row code. LoadAdmSettings fills the window from
 * memory, and Button1Click checks everything, stores it and ends the program. The variables in
 * memory are not changed by a save: the new values count from the next start.
 */
#include "trainer/Unit5.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "trainer/Unit1.h"
#include "util/mystr.h"
#include "util/mysys.h"
#include "vcl/dialogs.h"
#include "vcl/files.h"
#include "vcl/registry.h"

TForm5* Form5 = nullptr;

namespace {

constexpr TLook kFramed{.Sunken = true};

// The four numeric rows: their controls, their setting and the numbers each accepts.
struct SettingRow {
    // Pointers to members, so that the table can be constant and built before Form5 exists; the
    // row functions apply them to a form.
    TEdit* TForm5::*edit;
    TUpDown* TForm5::*upDown;
    // Points at the shared variable itself, so loading shows its value at that moment.
    int32_t* setting;
    int32_t lowest;
    const char* belowLowest;  // shown while typing a number below the lowest
    int32_t highest;          // enforced by the save alone
};

// The order matters twice: the handlers below pick their row by index, and the save writes the
// numbers in this order, streaks before points. The default scoring is therefore stored as
// "5|2|2|2".
const SettingRow kRows[] = {
    {&TForm5::Edit2, &TForm5::UpDown2, &BonusStreak, 0, "Число не может быть отрицательным", INT32_MAX},
    {&TForm5::Edit3, &TForm5::UpDown3, &PenaltyStreak, 0, "Число не может быть отрицательным", INT32_MAX},
    {&TForm5::Edit4, &TForm5::UpDown4, &BonusPoints, 1, "Число не может быть меньше 1", 50},
    {&TForm5::Edit5, &TForm5::UpDown5, &PenaltyPoints, 1, "Число не может быть меньще 1", 50},
};

// One spin range serves all four rows and is not the range the save accepts: a streak of 0 may be
// typed although it lies below it, and points from 51 to 100 lie within it but are refused by the
// save.
constexpr int16_t kUpDownMin = 1;
constexpr int16_t kUpDownMax = 100;

// Brings the spin buttons in line with the typed number, so that the next arrow press counts on
// from it. Text that is no number, such as a box emptied before retyping, is passed over silently.
// A number below the lowest gives the row's message and leaves the position as it was.
void RowTextChanged(TForm5& form, const SettingRow& row) {
    int32_t value;
    if (!ParseInteger((form.*row.edit)->Text(), value)) return;
    if (value < row.lowest) {
        ShowMessage(row.belowLowest);
        return;
    }
    (form.*row.upDown)->SetPosition(value);
}

void RowArrowPressed(TForm5& form, const SettingRow& row) {
    (form.*row.edit)->SetText(IntToStr((form.*row.upDown)->Position()));
}

// The row's number when the save accepts it.
std::optional<int32_t> AcceptedValue(const TForm5& form, const SettingRow& row) {
    // Both limits are inclusive: for points 1 and 50 pass, while 0, 51 and text that is no number
    // give no value.
    int32_t value;
    if (!ParseInteger((form.*row.edit)->Text(), value) || value < row.lowest || value > row.highest)
        return std::nullopt;
    return value;
}

AnsiString JoinedByPipes(const std::vector<int32_t>& values) {
    AnsiString text;
    for (int32_t value : values) {
        // The separator goes in front of each number but the first, so none is left at the end; an
        // empty list gives an empty text.
        if (!text.empty()) text += '|';
        text += IntToStr(value);
    }
    return text;
}

// Both names go through UpperCyr because Windows folder names ignore case. The folder must come
// without trailing backslashes, since they are stripped here from the program folder only.
bool NamesProgramFolder(const AnsiString& folder) {
    return UpperCyr(folder) == UpperCyr(StripTrailingBackslashes(ProgramFolder));
}

// Writing under HKEY_LOCAL_MACHINE normally needs administrator rights, which the save checks
// before it gets here.
void StoreSettings(const std::vector<int32_t>& values, const AnsiString& userFolder, bool noSound) {
    TRegistry registry(KEY_ALL_ACCESS);
    registry.RootKey = HKEY_LOCAL_MACHINE;
    registry.OpenKey(SettingsKey, true);
    registry.WriteString("AdmConf", JoinedByPipes(values));
    AnsiString folder = StripTrailingBackslashes(userFolder);
    // The program folder is recorded by leaving PathUser out, so no fixed path to it stays in the
    // registry.
    if (NamesProgramFolder(folder))
        registry.DeleteValue("PathUser");
    else
        registry.WriteString("PathUser", folder);
    registry.WriteBool("NoSound", noSound);
    registry.CloseKey();
}

}  // namespace

TForm5::TForm5() : TForm("Form5", "Установки ADM", {0, 0, 620, 270}, TBorderStyle::Dialog) {
    StaticText3 =
        new TStaticText(this, "StaticText3", {12, 14, 276, 22}, "За сколько подряд правильных  ответов", kFramed);
    Edit2   = new TEdit(this, "Edit2", {294, 14, 44, 22}, "");
    UpDown2 = new TUpDown(this, "UpDown2", {338, 14, 17, 22}, kUpDownMin, kUpDownMax, 1);
    StaticText4 = new TStaticText(this, "StaticText4", {368, 14, 160, 22}, "Сколько давать очков", kFramed);
    Edit4       = new TEdit(this, "Edit4", {534, 14, 44, 22}, "");
    UpDown4 = new TUpDown(this, "UpDown4", {578, 14, 17, 22}, kUpDownMin, kUpDownMax, 1);
    StaticText5 =
        new TStaticText(this, "StaticText5", {12, 44, 276, 22}, "За сколько подряд неправильных  ответов", kFramed);
    Edit3   = new TEdit(this, "Edit3", {294, 44, 44, 22}, "");
    UpDown3 = new TUpDown(this, "UpDown3", {338, 44, 17, 22}, kUpDownMin, kUpDownMax, 1);
    StaticText6 = new TStaticText(this, "StaticText6", {368, 44, 160, 22}, "Сколько Вычитать очков", kFramed);
    Edit5        = new TEdit(this, "Edit5", {534, 44, 44, 22}, "");
    UpDown5      = new TUpDown(this, "UpDown5", {578, 44, 17, 22}, kUpDownMin, kUpDownMax, 1);
    StaticText7  = new TStaticText(this, "StaticText7", {12, 82, 276, 22}, "Папка конфигурации пользователей", kFramed);
    Edit8        = new TEdit(this, "Edit8", {294, 82, 274, 22}, "");
    SpeedButton1 = new TSpeedButton(this, "SpeedButton1", {573, 82, 22, 22});
    CheckBox2    = new TCheckBox(this, "CheckBox2", {12, 116, 220, 20}, "Не проигрывать звуки");
    Button3      = new TButton(this, "Button3", {12, 146, 583, 28}, "Дать этой программе администраторские права");
    Button2      = new TButton(this, "Button2", {12, 190, 170, 28}, "Выставить по умолчанию");
    Button1      = new TButton(this, "Button1", {425, 190, 170, 28}, "Сохранить");
    SetClientSize(607, 230);
    for (TEdit* box : {Edit2, Edit3}) box->SetHint(">0");
    for (TEdit* box : {Edit4, Edit5}) box->SetHint("1-50");
    SetTabOrder({Button1, Button2, Edit2, Edit3, Edit4, Edit5, CheckBox2, Edit8, Button3});
    // Comes last because it dereferences the controls made above.
    BindHandlers();
}

// The four buttons run through AdminCommand; the boxes and arrows are bound directly, as they
// change only what the window shows and no setting.
void TForm5::BindHandlers() {
    UpDown2->OnClick      = [this](TObject* sender, TUDBtnType button) { UpDown2Click(sender, button); };
    UpDown3->OnClick      = [this](TObject* sender, TUDBtnType button) { UpDown3Click(sender, button); };
    UpDown4->OnClick      = [this](TObject* sender, TUDBtnType button) { UpDown4Click(sender, button); };
    UpDown5->OnClick      = [this](TObject* sender, TUDBtnType button) { UpDown5Click(sender, button); };
    Edit2->OnChange       = [this](TObject* sender) { Edit2Change(sender); };
    Edit3->OnChange       = [this](TObject* sender) { Edit3Change(sender); };
    Edit4->OnChange       = [this](TObject* sender) { Edit4Change(sender); };
    Edit5->OnChange       = [this](TObject* sender) { Edit5Change(sender); };
    Button2->OnClick      = AdminCommand([this](TObject* sender) { Button2Click(sender); });
    SpeedButton1->OnClick = AdminCommand([this](TObject* sender) { SpeedButton1Click(sender); });
    Button1->OnClick      = AdminCommand([this](TObject* sender) { Button1Click(sender); });
    Button3->OnClick      = AdminCommand([this](TObject* sender) { Button3Click(sender); });
}

void LoadAdmSettings() {
    Form5->Edit8->SetText(UserFolder);
    for (const SettingRow& row : kRows) (Form5->*row.edit)->SetText(IntToStr(*row.setting));
    // The positions are set here as well as the texts, because RowTextChanged sets none for a
    // number below its row's lowest.
    for (const SettingRow& row : kRows) (Form5->*row.upDown)->SetPosition(*row.setting);
    Form5->CheckBox2->SetChecked(NoSound);
}

void ShowBadSettingsMessage() { ShowMessage("Неправильно заполненые параметры (см документацию)"); }

void TForm5::UpDown2Click(TObject*, TUDBtnType) { RowArrowPressed(*this, kRows[0]); }
void TForm5::UpDown3Click(TObject*, TUDBtnType) { RowArrowPressed(*this, kRows[1]); }
void TForm5::UpDown4Click(TObject*, TUDBtnType) { RowArrowPressed(*this, kRows[2]); }
void TForm5::UpDown5Click(TObject*, TUDBtnType) { RowArrowPressed(*this, kRows[3]); }

void TForm5::Edit2Change(TObject*) { RowTextChanged(*this, kRows[0]); }
void TForm5::Edit3Change(TObject*) { RowTextChanged(*this, kRows[1]); }
void TForm5::Edit4Change(TObject*) { RowTextChanged(*this, kRows[2]); }
void TForm5::Edit5Change(TObject*) { RowTextChanged(*this, kRows[3]); }

// Changes the scoring and the sound switch in memory at once, but writes nothing to the registry.
// Refilling the window also puts the current user folder back into its box, dropping a folder
// typed there and not saved.
void TForm5::Button2Click(TObject*) {
    SetDefaultSettings();
    LoadAdmSettings();
}

// The folder goes into the box as it is: the save refuses a name that Windows-1251 cannot hold.
void TForm5::SpeedButton1Click(TObject*) {
    std::wstring folder;
    // When no folder is picked the box is emptied, whatever it held before.
    if (!PickFolder(Handle(), folder)) folder.clear();
    Edit8->SetWideText(folder);
}

void TForm5::Button1Click(TObject*) {
    if (!HasAdminRights()) {
        ShowMessage("Нужно зайти с правами администратора на компьютере");
        // The steps below count on HaltProgram not returning, here as at the end of the save.
        HaltProgram();
    }
    // All four numbers are checked before anything is stored, so one bad number leaves the
    // registry as it was.
    std::vector<int32_t> values;
    for (const SettingRow& row : kRows) {
        std::optional<int32_t> value = AcceptedValue(*this, row);
        if (!value) {
            ShowBadSettingsMessage();
            return;
        }
        values.push_back(*value);
    }
    if (TypedTextRefused({{Edit8, "Папка конфигурации пользователей"}})) return;
    const AnsiString typed = Edit8->Text();
    // One full path: a relative one is taken from the program folder, as start-up reads it.
    const AnsiString folder = typed.empty() ? typed : ExpandPath(typed, ProgramFolder);
    // The folder is created first and then looked for, so the check covers both a folder that was
    // missing and one that could not be made. A typed "Users" becomes the folder of that name
    // under the program folder, while the message shows the text as typed.
    ForceFolderPath(folder);
    if (!DirectoryExists(folder)) {
        ShowMessage("Нет такой папки : " + typed);
        return;
    }
    StoreSettings(values, folder, CheckBox2->Checked());
    ShowMessage("Конфигурация сохранена,перезапустите программу");
    HaltProgram();
}

void TForm5::Button3Click(TObject*) {
    AnsiString registrar = ProgramFolder + "Grenvo.exe";
    // Checked before the program ends, so without the registrar the trainer goes on running.
    if (!FileExists(registrar)) {
        ShowMessage("Нет файла: " + registrar);
        return;
    }
    RunProgram(registrar, "", "", false, 0);
    ShowMessage("Запустите снова программу");
    HaltProgram();
}
