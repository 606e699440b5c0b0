/*
 * Runs the trainer as a separate process and works it through window messages, window properties
 * and the registry. Steps that wait for a window or a text poll through WaitUntil; a refused
 * system call becomes a DriverError through CheckCall or FailStep. Clicks and keys are posted, so
 * the caller must then wait for their effect, while reads are sent and return with the answer.
 * TrainerProcess owns the process and its handles, and TrainerTest clears the registry keys around
 * each test.
 */
#include "ui/driver.h"

#include <string>
#include <vector>

#include "vcl/files.h"

namespace ui {

// Compared whole with the window's caption, so the three spaces count.
const char kMainCaption[] = "Таллен   v2.6";

namespace {

constexpr DWORD kPollMs         = 25;
// Holds for one message, not for a whole step: ReadText sends at least two.
constexpr UINT kSendTimeoutMs   = 2000;
// Not SMTO_ABORTIFHUNG: a program that has just waited seconds for a held file
// without taking messages counts as hung until it takes the next one.
constexpr UINT kSendFlags = SMTO_NORMAL;
constexpr int kMessageBoxTextId = 0xFFFF;
const wchar_t kSettingsKey[]    = L"Software\\Quorvin\\Tallen";
const wchar_t kRegistrarKey[]   = L"Software\\Quorvin\\Vorkel";

std::string Utf8(const AnsiString& text) {
    const std::wstring wide = ToWide(text);
    // A UTF-16 unit needs at most three bytes in UTF-8; a surrogate pair needs four for its two
    // units.
    std::string bytes(wide.size() * 3, '\0');
    bytes.resize(WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(),
                                     static_cast<int>(bytes.size()), nullptr, nullptr));
    return bytes;
}

std::wstring ClassName(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// The caption as the system keeps it: never waits for the window's thread.
AnsiString Caption(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return FromWide(text);
}

DWORD ProcessOf(HWND window) {
    // Stays 0 if the window has gone meanwhile, which matches no started process.
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

// The top-level windows of a process for which the test holds.
std::vector<HWND> TopWindowsOf(DWORD process, const std::function<bool(HWND)>& test) {
    struct Search {
        DWORD process;
        const std::function<bool(HWND)>& test;
        std::vector<HWND> found;
    } search{process, test, {}};
    // The callback must be a plain function, so it captures nothing and gets the search through
    // the LPARAM. EnumWindows returns only after the last call, so the local search outlives its
    // use.
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(data);
            if (ProcessOf(window) == search.process && search.test(window)) search.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Goes through children at every depth and stops at the first match. The name must not be empty: a
// window without a component name would match it.
HWND FindDescendant(HWND parent, const AnsiString& name) {
    struct Search {
        const AnsiString& name;
        HWND found;
    } search{name, nullptr};
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(data);
            if (ComponentName(window) != search.name) return TRUE;
            search.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    // The return value only tells whether the window answered in time; the answer itself is in
    // result, where 0 is a valid one.
    CheckCall(SendMessageTimeoutW(window, message, wParam, lParam, kSendFlags, kSendTimeoutMs, &result),
              [&] { return "no answer to message " + IntToStr(message) + " from " + ComponentName(window); });
    return static_cast<LRESULT>(result);
}

// Keeps empty parts: "a\t\tb" split at "\t" gives "a", "" and "b", and an empty text gives one
// empty part. The separator must not be empty, or start would never move on.
std::vector<AnsiString> Split(const AnsiString& text, const AnsiString& separator) {
    std::vector<AnsiString> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != AnsiString::npos; start = at + separator.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Success means that the message is queued, not that the window has handled it.
void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CheckCall(PostMessageW(window, message, wParam, lParam), [&] {
        return "cannot post message " + IntToStr(message) + " to window " +
               IntToStr(reinterpret_cast<intptr_t>(window));
    });
}

// The form carries a window property for a menu item, named after the item and holding its command
// number. A missing property reads as 0, so 0 cannot serve as a command.
WORD MenuCommand(HWND form, const AnsiString& itemName) {
    const auto command = static_cast<WORD>(reinterpret_cast<UINT_PTR>(GetPropW(form, ToWide(itemName).c_str())));
    if (!command) throw DriverError("no menu item " + itemName + " in " + ComponentName(form));
    return command;
}

// The result is dropped, so a key that is already missing is no error.
void DeleteKey(const wchar_t* key) { RegDeleteTreeW(HKEY_LOCAL_MACHINE, key); }

void ClearTrainerKeys() {
    DeleteKey(kSettingsKey);
    DeleteKey(kRegistrarKey);
}

// Creates the settings key if needed. The size is in bytes and includes a string's terminating
// zero. Registry calls return their error instead of setting the last error, hence FailStep and
// not CheckCall.
void WriteSetting(const AnsiString& name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    LONG status =
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) FailStep("cannot create the settings key", status);
    status = RegSetValueExW(key, ToWide(name).c_str(), 0, type, static_cast<const BYTE*>(data), size);
    // Closed before the status is looked at, so the throw below leaves no open key.
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) FailStep("cannot write the setting " + name, status);
}

}  // namespace

DriverError::DriverError(const AnsiString& message) : Exception(Utf8(message)) {}

void FailStep(const AnsiString& step, DWORD error) {
    throw DriverError(step + ": " + FileErrorText(static_cast<int>(error)) + " (" + IntToStr(error) + ")");
}

void CheckCall(bool succeeded, const std::function<AnsiString()>& step) {
    if (succeeded) return;
    // Making the step's text may call the system, as ComponentName does, and overwrite the code.
    const DWORD error = GetLastError();
    FailStep(step(), error);
}

// Tests the condition before the clock, so even a timeout of 0 gives it one try. With 60 ms it is
// tried at about 0, 25, 50 and 75 ms, then the wait fails. A slow condition can stretch the wait.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition()) return true;
        if (GetTickCount64() >= deadline) return false;
        Sleep(kPollMs);
    }
}

// ---- Controls ----

AnsiString ComponentName(HWND window) {
    // The property holds a global atom, whose text can be read from any process; a string pointer
    // would mean nothing here.
    const auto atom   = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropW(window, L"Name")));
    wchar_t name[256] = {};
    if (!atom || !GlobalGetAtomNameW(atom, name, 256)) return {};
    return FromWide(name);
}

HWND Control(HWND form, const AnsiString& name) {
    HWND control = nullptr;
    // Waits up to kWaitMs, so a form may still be creating its controls when this is called.
    if (!WaitUntil([&] { return (control = FindDescendant(form, name)) != nullptr; }))
        throw DriverError("no control " + name + " in " + ComponentName(form));
    return control;
}

// The text may grow between asking its length and reading it (a clock going
// from "-" to "0:00:01"): only a read that leaves room to spare is whole.
AnsiString ReadText(HWND window) {
    DWORD_PTR length = 0;
    CheckCall(SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, kSendFlags, kSendTimeoutMs, &length),
              [&] { return "cannot read the text length of " + ComponentName(window); });
    // Room for the zero and one spare character. If the text grew from "-" to "0:00:01", capacity
    // 3 yields 2 characters and 6 yields 5, both full and so perhaps cut; 12 yields 7, which
    // leaves room and ends the loop.
    for (size_t capacity = length + 2;; capacity *= 2) {
        std::wstring text(capacity, L'\0');
        DWORD_PTR copied = 0;
        CheckCall(SendMessageTimeoutW(window, WM_GETTEXT, capacity, reinterpret_cast<LPARAM>(text.data()),
                                      kSendFlags, kSendTimeoutMs, &copied),
                  [&] { return "cannot read the text of " + ComponentName(window); });
        if (copied + 1 < capacity) return FromWide(text.substr(0, copied));
    }
}

void SetText(HWND window, const AnsiString& text) { SetText(window, ToWide(text)); }

// The system carries the text of WM_SETTEXT over to the other process, so a pointer into this one
// will do.
void SetText(HWND window, const std::wstring& text) {
    DWORD_PTR result = 0;
    CheckCall(SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), kSendFlags,
                                  kSendTimeoutMs, &result),
              [&] { return "cannot set the text of " + ComponentName(window); });
}

// Posted because the click may open a modal box: a sent message would not return until that box
// closed.
void ClickButton(HWND button) { Post(button, BM_CLICK, 0, 0); }

// Posts the characters alone, without key-down or key-up messages, so handlers of those do not
// run.
void TypeChars(HWND window, const AnsiString& text) {
    for (wchar_t character : ToWide(text)) Post(window, WM_CHAR, character, 1);
}

// Looked up when the driver starts: the first lookup loads the keyboard layout,
// which takes a while and would otherwise fall into the first timed key press.
const LPARAM kEnterScanCode = static_cast<LPARAM>(MapVirtualKeyW(VK_RETURN, MAPVK_VK_TO_VSC)) << 16;

// The program's message loop translates the key into its character.
void PressEnter(HWND window) {
    // The low word is the repeat count, the scan code starts at bit 16. With scan code 0x1C this
    // is 0x001C0001, and the release below, with bits 30 and 31 for "was down" and "going up", is
    // 0xC01C0001.
    Post(window, WM_KEYDOWN, VK_RETURN, kEnterScanCode | 1);
    Post(window, WM_KEYUP, VK_RETURN, kEnterScanCode | 1 | 0xC0000000);
}

void InvokeMenuItem(HWND form, const AnsiString& itemName) {
    Post(form, WM_COMMAND, MAKEWPARAM(MenuCommand(form, itemName), 0), 0);
}

void SendMenuCommand(HWND form, const AnsiString& itemName) {
    Send(form, WM_COMMAND, MAKEWPARAM(MenuCommand(form, itemName), 0), 0);
}

HWND FocusedWindowOf(HWND window) {
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless cbSize is set first.
    info.cbSize = sizeof(info);
    CheckCall(GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info),
              [&] { return "cannot read the focus of the thread of " + ComponentName(window); });
    return info.hwndFocus;
}

void AwaitIdle(HWND window, DWORD timeoutMs) {
    const AnsiString name = ComponentName(window);  // gone with the window
    DWORD_PTR result      = 0;
    // WM_NULL does nothing but needs the thread to answer. Sent messages overtake posted ones, so
    // a click posted just before may still be in the queue when this returns.
    CheckCall(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result),
              [&] { return "no answer from the thread of " + name; });
}

// A window that does not answer a read ends the wait with a DriverError, not with false.
bool WaitForText(HWND window, const AnsiString& text, DWORD timeoutMs) {
    return WaitUntil([&] { return ReadText(window) == text; }, timeoutMs);
}

std::vector<AnsiString> ComboItems(HWND comboBox) {
    std::vector<AnsiString> items;
    const LRESULT count = Send(comboBox, CB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        // The length leaves out the zero, which needs its own place: an item of 3 characters gets
        // a buffer of 4 and is then cut back to the 3 copied.
        std::wstring item(Send(comboBox, CB_GETLBTEXTLEN, index, 0) + 1, L'\0');
        item.resize(Send(comboBox, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(item.data())));
        items.push_back(FromWide(item));
    }
    return items;
}

// Looks at direct children only; a combo box of the drop-down list style has no such child and
// throws.
HWND ComboEdit(HWND comboBox) {
    HWND edit = FindWindowExW(comboBox, nullptr, L"Edit", nullptr);
    if (!edit) throw DriverError("the combo box " + ComponentName(comboBox) + " has no edit field");
    return edit;
}

// The grid's text has "\r\n" between rows and a tab between cells: "a\tb\r\nc\td" gives {a, b} and
// {c, d}.
std::vector<std::vector<AnsiString>> GridCells(HWND grid) {
    std::vector<std::vector<AnsiString>> rows;
    for (const AnsiString& row : Split(ReadText(grid), "\r\n")) rows.push_back(Split(row, "\t"));
    return rows;
}

POINT GridCurrentCell(HWND grid) {
    // Registering the same name yields the same number in both processes, so the grid recognises
    // the message.
    static const UINT message = RegisterWindowMessageW(L"TStringGrid.CurrentCell");
    const LRESULT cell        = Send(grid, message, 0, 0);
    // The column is in the low word, the row in the high one: 0x00020001 is column 1, row 2.
    return {LOWORD(cell), HIWORD(cell)};
}

void PressDialogButton(const MessageBoxView& box, int buttonId) {
    HWND button = GetDlgItem(box.window, buttonId);
    if (!button) throw DriverError("no button " + IntToStr(buttonId) + " in the box \"" + box.text + "\"");
    Post(box.window, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    // Without this wait the next search for a box could find this one again.
    if (!WaitUntil([&] { return !IsWindow(box.window); })) throw DriverError("the box \"" + box.text + "\" stays open");
}

// ---- The trainer's process ----

AnsiString UnusablePathText(const std::wstring& path) {
    return "В пути «" + FromWide(path) +
           "» есть буквы, которых нет в кодировке Windows-1251: программа не может с ним работать";
}

// The folder must end with a backslash, as the file name is appended directly. A copy already
// there is overwritten.
TrainerProcess::TrainerProcess(const std::wstring& programFolder, const AnsiString& programFile) {
    const std::wstring exe = programFolder + ToWide(programFile);
    CheckCall(CopyFileW(ToWide(OwnProgramFolder() + programFile).c_str(), exe.c_str(), FALSE),
              [&] { return "cannot copy " + programFile + " into " + FromWide(programFolder); });
    // CreateProcessW may write into the command line, so it needs a buffer of its own; the quotes
    // hold a path with spaces together.
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // If this throws, the destructor does not run, but there are no handles to close yet.
    CheckCall(CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             programFolder.c_str(), &startup, &info_),
              [&] { return "cannot start " + FromWide(exe); });
}

TrainerProcess::~TrainerProcess() {
    if (!WaitForExit(0)) {
        TerminateProcess(info_.hProcess, 1);
        // Termination only begins with the call above, and the program file stays locked until the
        // process is gone.
        WaitForSingleObject(info_.hProcess, kWaitMs);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

HWND TrainerProcess::FindTopWindow(const AnsiString& caption, Visibility visibility) const {
    const auto found = TopWindowsOf(Id(), [&](HWND window) {
        return (visibility == Visibility::Any || IsWindowVisible(window)) && Caption(window) == caption;
    });
    return found.empty() ? nullptr : found.front();
}

HWND TrainerProcess::WaitForWindow(const AnsiString& caption, Visibility visibility, DWORD timeoutMs) const {
    HWND window = nullptr;
    // An unexpected box is the likely reason for a missing window, so its text goes into the
    // error.
    if (!WaitUntil([&] { return (window = FindTopWindow(caption, visibility)) != nullptr; }, timeoutMs))
        throw DriverError("no window \"" + caption + "\" came" + DescribeOpenBox());
    return window;
}

HWND TrainerProcess::FindMessageBox() const {
    const auto found =
        TopWindowsOf(Id(), [](HWND window) { return IsWindowVisible(window) && ClassName(window) == L"#32770"; });
    return found.empty() ? nullptr : found.front();
}

AnsiString TrainerProcess::DescribeOpenBox() const {
    HWND box = FindMessageBox();
    // A timeout of 0 only looks whether the process has ended.
    if (!box) return WaitForExit(0) ? "; the program has ended" : "";
    HWND text = GetDlgItem(box, kMessageBoxTextId);
    return "; a box \"" + Caption(box) + "\" is open: " + (text ? ReadText(text) : AnsiString());
}

MessageBoxView TrainerProcess::WaitForMessageBox(DWORD timeoutMs) const {
    HWND box = nullptr;
    if (!WaitUntil([&] { return (box = FindMessageBox()) != nullptr; }, timeoutMs))
        throw DriverError("no message box came");
    // A dialog without this control gives an empty text instead of an error.
    HWND text = GetDlgItem(box, kMessageBoxTextId);
    return {box, Caption(box), text ? ReadText(text) : AnsiString()};
}

void TrainerProcess::AcceptMessageBox(const AnsiString& expectedText, DWORD timeoutMs) const {
    const MessageBoxView box = WaitForMessageBox(timeoutMs);
    // Expectations, not assertions: a box with the wrong text is still answered, so the program
    // can go on.
    EXPECT_EQ(box.caption, "Tallen");
    EXPECT_EQ(box.text, expectedText);
    PressDialogButton(box, IDOK);
}

// A destroyed window is not visible either, so closing counts as hiding.
void TrainerProcess::WaitUntilHidden(HWND window, DWORD timeoutMs) const {
    if (!WaitUntil([&] { return !IsWindowVisible(window); }, timeoutMs))
        throw DriverError("the window \"" + Caption(window) + "\" stays shown" + DescribeOpenBox());
}

// The handle stays open until the destructor, so this and ExitCode still work after the process
// has ended.
bool TrainerProcess::WaitForExit(DWORD timeoutMs) const {
    return WaitForSingleObject(info_.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

DWORD TrainerProcess::ExitCode() const {
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

// ---- Registry ----

void DeleteSettingsKey() { DeleteKey(kSettingsKey); }

// An existing but empty key counts 0 entries and so exists; only -1 means no.
bool SettingsKeyExists() { return SettingsEntryCount() >= 0; }

int SettingsEntryCount() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return -1;
    DWORD subkeys = 0, values = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(key);
    return static_cast<int>(subkeys + values);
}

void WriteSettingString(const AnsiString& name, const AnsiString& value) { WriteSettingString(name, ToWide(value)); }

void WriteSettingString(const AnsiString& name, const std::wstring& value) {
    // Bytes with the zero: "ab" takes (2 + 1) * 2 = 6.
    WriteSetting(name, REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void WriteSettingDword(const AnsiString& name, DWORD value) { WriteSetting(name, REG_DWORD, &value, sizeof(value)); }

// Asks for the size first, then reads. A missing value or one that is not REG_SZ gives nullopt.
std::optional<AnsiString> AdminPasswordValue() {
    DWORD size = 0;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kRegistrarKey, L"MyPass", RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    std::wstring value(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kRegistrarKey, L"MyPass", RRF_RT_REG_SZ, nullptr, value.data(), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    // The size counts the terminating zero, so the text is cut at the first zero.
    value.resize(wcsnlen(value.c_str(), value.size()));
    return FromWide(value);
}

// Clears here too, as a run that was broken off may have left keys behind.
void TrainerTest::SetUp() { ClearTrainerKeys(); }

void TrainerTest::TearDown() { ClearTrainerKeys(); }

void TrainerTest::CloseAndExpectCleanExit(const TrainerProcess& trainer, HWND mainWindow) {
    PostMessageW(mainWindow, WM_CLOSE, 0, 0);
    // Returns here on failure, since the exit code means nothing while the process runs.
    ASSERT_TRUE(trainer.WaitForExit()) << "the trainer did not end after its main window was closed";
    EXPECT_EQ(trainer.ExitCode(), 0u);
}

void TrainerTest::StartAndClose(const AnsiString& programFolder) {
    // If the main window never comes, the exception passes through the destructor, which ends the
    // process.
    TrainerProcess trainer(programFolder);
    CloseAndExpectCleanExit(trainer, trainer.WaitForMainWindow());
}

}  // namespace ui
