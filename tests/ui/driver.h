// Drives the real trainer program from another process, as a user would:
// finds its windows and controls, types, presses buttons and menu items,
// reads labels and answers message boxes.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

#include "support/testsupport.h"
#include "vcl/sysutils.h"

namespace ui {

constexpr DWORD kWaitMs = 5000;
extern const char kMainCaption[];

// The reason a step of the driver could not be done; fails the running test.
// Its message is UTF-8, for the console.
class DriverError : public Exception {
public:
    explicit DriverError(const AnsiString& message);
};

// Throws a DriverError for the step that the system refused, with the system's
// reason for the error code.
[[noreturn]] void FailStep(const AnsiString& step, DWORD error);
// Returns when the call succeeded; otherwise throws with the reason of the
// thread's last error, read before the step's text is made.
void CheckCall(bool succeeded, const std::function<AnsiString()>& step);

// Polls the condition until it holds; false when the time runs out.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kWaitMs);

// ---- Controls of another process ----

// The component name a control or form carries, empty when it has none.
AnsiString ComponentName(HWND window);
// The descendant of the window with this component name; throws when there is none.
HWND Control(HWND form, const AnsiString& name);
AnsiString ReadText(HWND window);
void SetText(HWND window, const AnsiString& text);
void SetText(HWND window, const std::wstring& text);
void ClickButton(HWND button);
void TypeChars(HWND window, const AnsiString& text);
void PressEnter(HWND window);
// Posts the command of the form's menu item; a disabled item ignores it.
void InvokeMenuItem(HWND form, const AnsiString& itemName);
// Sends the command of the form's menu item and returns once the form has
// handled it; for commands that open no modal box.
void SendMenuCommand(HWND form, const AnsiString& itemName);
// The window that has the keyboard focus on the thread of this window, or null.
HWND FocusedWindowOf(HWND window);
// Returns once the window's thread asks for messages again: the handler it runs
// now has returned or lets messages run. Throws when the window is gone or its
// thread does not answer in time.
void AwaitIdle(HWND window, DWORD timeoutMs = kWaitMs);
// Polls the window's text until it reads so; false when the time runs out.
bool WaitForText(HWND window, const AnsiString& text, DWORD timeoutMs = kWaitMs);
// The items of a combo box's list, in list order.
std::vector<AnsiString> ComboItems(HWND comboBox);
// The edit field of a combo box that has one.
HWND ComboEdit(HWND comboBox);
// The cells of a string grid by row, row 0 the header.
std::vector<std::vector<AnsiString>> GridCells(HWND grid);
// The grid's current cell: x the column, y the row.
POINT GridCurrentCell(HWND grid);

// ---- The trainer's process ----

// The programs' message for a path that Windows-1251 cannot hold, shown with "?" for each letter it lacks.
AnsiString UnusablePathText(const std::wstring& path);

enum class Visibility { Visible, Any };

struct MessageBoxView {
    HWND window;
    AnsiString caption;
    AnsiString text;
};

// Presses the button of a message box or dialog and waits until the box is gone.
void PressDialogButton(const MessageBoxView& box, int buttonId);

// A program of the build (Tallen.exe unless another is named) copied into a program folder and
// started there; ended when the object goes.
class TrainerProcess {
public:
    explicit TrainerProcess(const AnsiString& programFolder, const AnsiString& programFile = "Tallen.exe")
        : TrainerProcess(ToWide(programFolder), programFile) {}
    // A folder whose name Windows-1251 cannot hold.
    explicit TrainerProcess(const std::wstring& programFolder, const AnsiString& programFile = "Tallen.exe");
    ~TrainerProcess();
    TrainerProcess(const TrainerProcess&)            = delete;
    TrainerProcess& operator=(const TrainerProcess&) = delete;

    DWORD Id() const { return info_.dwProcessId; }

    // A top-level window of the process with this caption, or nullptr.
    HWND FindTopWindow(const AnsiString& caption, Visibility visibility) const;
    // Throws when the window does not come in time.
    HWND WaitForWindow(const AnsiString& caption, Visibility visibility = Visibility::Visible,
                       DWORD timeoutMs = kWaitMs) const;
    HWND WaitForMainWindow() const { return WaitForWindow(kMainCaption); }

    bool MessageBoxOpen() const { return FindMessageBox() != nullptr; }
    // A visible dialog of the process (class #32770); throws when none comes in time.
    MessageBoxView WaitForMessageBox(DWORD timeoutMs = kWaitMs) const;
    // Expects a box "Tallen" with exactly this text and presses its OK.
    void AcceptMessageBox(const AnsiString& expectedText, DWORD timeoutMs = kWaitMs) const;
    // Throws when the window is still shown after the time.
    void WaitUntilHidden(HWND window, DWORD timeoutMs = kWaitMs) const;

    bool WaitForExit(DWORD timeoutMs = kWaitMs) const;
    DWORD ExitCode() const;  // STILL_ACTIVE while the process runs

private:
    HWND FindMessageBox() const;
    AnsiString DescribeOpenBox() const;

    PROCESS_INFORMATION info_{};
};

// ---- Registry ----

// HKLM\Software\Quorvin\Tallen, the trainer's settings.
void DeleteSettingsKey();
bool SettingsKeyExists();
// Values and subkeys under the settings key; -1 when the key is missing.
int SettingsEntryCount();
void WriteSettingString(const AnsiString& name, const AnsiString& value);
void WriteSettingString(const AnsiString& name, const std::wstring& value);
void WriteSettingDword(const AnsiString& name, DWORD value);
// "MyPass" under HKLM\Software\Quorvin\Vorkel, the administrator's password digest.
std::optional<AnsiString> AdminPasswordValue();

// Each test starts and ends without the keys of the trainer and the registrar
// and owns a fresh program folder.
class TrainerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Closes the main window as a user would; the program must end with 0.
    static void CloseAndExpectCleanExit(const TrainerProcess& trainer, HWND mainWindow);
    // Starts the trainer, waits for its main window and closes it.
    static void StartAndClose(const AnsiString& programFolder);

    TempFolder folder_;
};

}  // namespace ui
