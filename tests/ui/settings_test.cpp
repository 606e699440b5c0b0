// The administrator's settings window through the running trainer: a
// successful save stores the settings and ends the program; the registrar's
// button without the registrar keeps it running.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <cstring>
#include <optional>

#include "support/testsupport.h"
#include "ui/accounts.h"
#include "ui/driver.h"
#include "vcl/files.h"

namespace ui {
namespace {

const char kSettingsCaption[] = "Установки ADM";
const char kSaved[] = "Конфигурация сохранена,перезапустите программу";
// Opened under HKEY_LOCAL_MACHINE by SettingData, which the two typed readers below share.
const wchar_t kSettingsKey[] = L"Software\\Quorvin\\Tallen";

// Logs in as the administrator (no password stored) and opens "Установки ADM".
HWND OpenSettings(const TrainerProcess& trainer, HWND mainWindow) {
    LogIn(trainer, mainWindow, "ADM", "");
    InvokeMenuItem(mainWindow, "ADM1");
    return trainer.WaitForWindow(kSettingsCaption);
}

// Returns the raw bytes of a value, packed in wide characters. The result is nullopt when the key
// or the value is missing, and also when the data exceeds the 512 bytes of the buffer, since the
// query then fails.
std::optional<std::wstring> SettingData(const AnsiString& name, DWORD expectedType) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    std::wstring data(256, L'\0');
    DWORD type = 0;
    // The registry counts in bytes, not characters: 256 characters are 512 bytes here, and the
    // size that comes back is halved again for the resize.
    DWORD size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    LONG status =
        RegQueryValueExW(key, ToWide(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return std::nullopt;
    // A wrong type throws instead of giving nullopt, so a test that expects a deleted or unwritten
    // value cannot pass on one stored in another form.
    if (type != expectedType) throw DriverError("the setting " + name + " has the type " + IntToStr(type));
    data.resize(size / sizeof(wchar_t));
    return data;
}

std::optional<AnsiString> SettingString(const AnsiString& name) {
    std::optional<std::wstring> data = SettingData(name, REG_SZ);
    if (!data) return std::nullopt;
    // The size of a REG_SZ value normally includes its terminating null: "7|3|4|5" comes back as 8
    // characters. Going through c_str() ends the text at that null, so comparisons see 7.
    return FromWide(data->c_str());
}

std::optional<DWORD> SettingDword(const AnsiString& name) {
    std::optional<std::wstring> data = SettingData(name, REG_DWORD);
    if (!data) return std::nullopt;
    DWORD value;
    // The four bytes of the number lie in two wide characters, so they are copied out as bytes,
    // not converted.
    std::memcpy(&value, data->data(), sizeof(value));
    return value;
}

bool IsChecked(HWND checkBox) { return SendMessageW(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// GetFocus sees only the calling thread's own input queue, so the focus in the trainer's process
// is asked through its window's thread. The structure starts zeroed: if the query fails, the
// result is null.
HWND FocusOfWindowThread(HWND window) {
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless the size is set first.
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

AnsiString UpperAscii(AnsiString text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 can be as plain char.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The box must be accepted before the wait, as the program ends only after it. A failed ASSERT
// leaves just this helper, not the calling test, and keeps the exit code from being read while the
// program still runs.
void SaveAndExpectTheEnd(const TrainerProcess& trainer, HWND settings) {
    ClickButton(Control(settings, "Button1"));
    trainer.AcceptMessageBox(kSaved);
    ASSERT_TRUE(trainer.WaitForExit());
    EXPECT_EQ(trainer.ExitCode(), 0u);
}

using SettingsTest = TrainerTest;

TEST_F(SettingsTest, SaveStoresPlainNumbersAndAnotherFolderAndEndsTheProgram) {
    TempFolder users;
    // Only a name so far: the folder does not exist until the save makes it, which the last check
    // of the test proves.
    const AnsiString newFolder = users.File("pupils");
    TrainerProcess trainer(folder_.Path());
    HWND mainWindow = trainer.WaitForMainWindow();
    HWND settings   = OpenSettings(trainer, mainWindow);
    // Polled, because the focus may reach the button a little after the window appears.
    EXPECT_TRUE(WaitUntil([&] { return FocusOfWindowThread(settings) == Control(settings, "Button1"); }));
    // With nothing stored beforehand, the window shows its defaults: 5 here, and the program's own
    // folder as the user folder.
    EXPECT_EQ(ReadText(Control(settings, "Edit2")), "5");
    EXPECT_EQ(ReadText(Control(settings, "Edit8")), folder_.Path());

    // A leading space, a plus sign and the "$" of Pascal hexadecimal are all accepted as input,
    // but the numbers are stored plain: " 7", "+3", "$4" and "5" become "7|3|4|5".
    SetText(Control(settings, "Edit2"), " 7");
    SetText(Control(settings, "Edit3"), "+3");
    SetText(Control(settings, "Edit4"), "$4");
    SetText(Control(settings, "Edit5"), "5");
    // The literal is two backslashes; the stored path must have neither.
    SetText(Control(settings, "Edit8"), newFolder + "\\\\");
    ClickButton(Control(settings, "CheckBox2"));
    // The new state is awaited before saving, so that the save cannot read the box as it was
    // before the click.
    ASSERT_TRUE(WaitUntil([&] { return IsChecked(Control(settings, "CheckBox2")); }));
    SaveAndExpectTheEnd(trainer, settings);

    EXPECT_EQ(SettingString("AdmConf"), "7|3|4|5");
    EXPECT_EQ(SettingDword("NoSound"), 1u);
    EXPECT_EQ(SettingString("PathUser"), newFolder);
    EXPECT_TRUE(DirectoryExists(newFolder));
}

TEST_F(SettingsTest, ProgramFolderInOtherCaseDeletesTheStoredFolder) {
    TempFolder users;
    // These four numbers are not edited below, so finding them unchanged after the save shows that
    // the window loads and writes back what was stored.
    WriteSettingString("AdmConf", "9|0|50|1");
    WriteSettingString("PathUser", users.Path());
    WriteSettingDword("NoSound", 1);
    TrainerProcess trainer(folder_.Path());
    HWND mainWindow = trainer.WaitForMainWindow();
    HWND settings   = OpenSettings(trainer, mainWindow);
    EXPECT_EQ(ReadText(Control(settings, "Edit8")), users.Path());
    EXPECT_TRUE(IsChecked(Control(settings, "CheckBox2")));

    // The same folder in capitals and with extra backslashes must still count as the program
    // folder. That is the default, so the save removes "PathUser" instead of storing the new
    // spelling.
    SetText(Control(settings, "Edit8"), UpperAscii(folder_.Path()) + "\\\\");
    // The box starts checked because "NoSound" is 1; this click clears it, and the save stores 0,
    // not a missing value.
    ClickButton(Control(settings, "CheckBox2"));
    ASSERT_TRUE(WaitUntil([&] { return !IsChecked(Control(settings, "CheckBox2")); }));
    SaveAndExpectTheEnd(trainer, settings);

    EXPECT_EQ(SettingString("AdmConf"), "9|0|50|1");
    EXPECT_EQ(SettingDword("NoSound"), 0u);
    EXPECT_EQ(SettingString("PathUser"), std::nullopt);
}

TEST_F(SettingsTest, RegistrarButtonWithoutTheRegistrarKeepsTheProgramRunning) {
    TrainerProcess trainer(folder_.Path());
    HWND mainWindow = trainer.WaitForMainWindow();
    HWND settings   = OpenSettings(trainer, mainWindow);
    ClickButton(Control(settings, "Button3"));
    trainer.AcceptMessageBox("Нет файла: " + folder_.File("Grenvo.exe"));
    AwaitIdle(settings);  // the click's handler has returned
    // A zero timeout only asks whether the program has ended by now, so this check means something
    // only after the wait for idle above.
    EXPECT_FALSE(trainer.WaitForExit(0));
    EXPECT_TRUE(IsWindowVisible(settings));
    CloseAndExpectCleanExit(trainer, mainWindow);
}

// "café" stored as "cafe" would name another folder.
TEST_F(SettingsTest, AFolderWindows1251CannotHoldIsRefusedAndNothingIsMadeOrStored) {
    TrainerProcess trainer(folder_.Path());
    HWND mainWindow = trainer.WaitForMainWindow();
    HWND settings   = OpenSettings(trainer, mainWindow);
    SetText(Control(settings, "Edit8"), folder_.WideFile(L"caf\u00E9"));
    ClickButton(Control(settings, "Button1"));
    trainer.AcceptMessageBox(
        "В поле «Папка конфигурации пользователей» есть символы, которых нет в кодировке Windows-1251");
    AwaitIdle(settings);
    EXPECT_TRUE(IsWindowVisible(settings));
    // "AdmConf" is missing too, so the refusal comes before the first setting is written, not just
    // before the folder's.
    EXPECT_EQ(SettingString("AdmConf"), std::nullopt);
    EXPECT_EQ(SettingString("PathUser"), std::nullopt);
    EXPECT_FALSE(DirectoryExists(folder_.File("cafe")));
    // Asked through the wide call, because a Windows-1251 string cannot name this folder.
    EXPECT_EQ(GetFileAttributesW(folder_.WideFile(L"caf\u00E9").c_str()), INVALID_FILE_ATTRIBUTES);
    CloseAndExpectCleanExit(trainer, mainWindow);
}

// The login list's search has left the current folder in the stored user folder.
TEST_F(SettingsTest, ATypedRelativeFolderIsTakenFromTheProgramFolderAndStoredFull) {
    TempFolder users;
    WriteSettingString("PathUser", users.Path());
    TrainerProcess trainer(folder_.Path());
    HWND mainWindow = trainer.WaitForMainWindow();
    HWND settings   = OpenSettings(trainer, mainWindow);
    SetText(Control(settings, "Edit8"), "rel");
    SaveAndExpectTheEnd(trainer, settings);
    EXPECT_EQ(SettingString("PathUser"), folder_.File("rel"));
    EXPECT_TRUE(DirectoryExists(folder_.File("rel")));
    // The folder "rel" would appear here if the typed name were resolved against the current
    // folder.
    EXPECT_FALSE(DirectoryExists(users.File("rel")));
}

// The administrator leaves the windows open; a pupil logs in after him.
TEST_F(SettingsTest, APupilAfterTheAdministratorFindsHisWindowsHiddenAndRefusing) {
    const Pupil pupil{"Petya", "", "Петров Петр"};
    TrainerProcess trainer(folder_.Path());
    HWND mainWindow = trainer.WaitForMainWindow();
    // The pupil's profile must exist before the administrator opens his windows: it is what the
    // later login uses and what the size check at the end examines.
    CreatePupil(trainer, mainWindow, pupil);
    HWND settings = OpenSettings(trainer, mainWindow);
    InvokeMenuItem(mainWindow, "ADM2");
    HWND service = trainer.WaitForWindow("Сервис АДМ");
    // An edit left unsaved: if Button1 still worked for the pupil, "AdmConf" would appear in the
    // registry.
    SetText(Control(settings, "Edit2"), "1");

    LogIn(trainer, mainWindow, pupil.nick, pupil.password);
    trainer.WaitUntilHidden(settings);
    trainer.WaitUntilHidden(service);
    // Gives Button5 an existing pupil to act on, so its refusal cannot come from an empty choice.
    SetText(Control(service, "ComboBox1"), pupil.nick);
    // The handles stay valid while the windows are hidden, so the clicks still reach the buttons.
    // Each command must therefore check the user itself; hiding alone would not stop it.
    for (HWND command : {Control(settings, "Button1"), Control(settings, "Button3"), Control(service, "Button5")}) {
        SCOPED_TRACE(ComponentName(command));
        ClickButton(command);
        trainer.AcceptMessageBox("Эта команда только для администратора (ADM)");
    }
    EXPECT_EQ(SettingString("AdmConf"), std::nullopt);
    EXPECT_EQ(FileSizeAt(folder_.File("Petya.vorkel")), kProfileSize);
    CloseAndExpectCleanExit(trainer, mainWindow);
}

}  // namespace
}  // namespace ui
