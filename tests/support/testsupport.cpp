/*
 * Gives the test programs scratch folders, whole-file reads and writes, window queries and a watch
 * on dialog boxes. Paths and window text pass between AnsiString and UTF-16 through ToWide and
 * FromWide, so the Windows calls that take text are the wide ones. The dialog watch is one thread
 * hook shared through a file-wide list: the first DialogSpy installs it, dialog events go to the
 * listed spies in order, and the last spy to go removes it.
 */
#include "support/testsupport.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

AnsiString WindowsTempFolder() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    return FromWide(std::wstring(buffer, length));
}

AnsiString CurrentFolder() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = GetCurrentDirectoryW(MAX_PATH + 1, buffer);
    // The added backslash lets a current directory that is the TempFolder itself match the
    // folder's path, which ends in one.
    return FromWide(std::wstring(buffer, length)) + '\\';
}

// Removes the folder's contents and the folder itself, whatever their attributes and names.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    HANDLE listing = FindFirstFileW((folder + L"*").c_str(), &entry);
    if (listing != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + name;
            // DeleteFileW and RemoveDirectoryW refuse a read-only entry, so the attributes are
            // reset first.
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            // A junction or folder link is removed as a link; descending into it would delete the
            // contents of the folder it points to.
            const bool isRealFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                                      !(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
            if (isRealFolder)
                RemoveTree(path + L'\\');
            else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveDirectoryW(path.c_str());
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(listing, &entry));
        // An open search handle keeps the folder in use, so it is closed before the folder itself
        // is removed.
        FindClose(listing);
    }
    RemoveDirectoryW(folder.c_str());
}

}  // namespace

TempFolder::TempFolder() {
    static unsigned counter = 0;
    const AnsiString base   = WindowsTempFolder() + "tallen-test-" + IntToStr(GetCurrentProcessId()) + "-";
    // A name already taken, for instance by a leftover of an earlier process with the same id, is
    // skipped by counting on. Any other failure ends the loop and is caught by the check below.
    do {
        path_ = base + IntToStr(++counter) + '\\';
    } while (!CreateDirectoryW(ToWide(path_).c_str(), nullptr) && GetLastError() == ERROR_ALREADY_EXISTS);
    if (GetFileAttributesW(ToWide(path_).c_str()) == INVALID_FILE_ATTRIBUTES) {
        throw std::runtime_error("cannot create the temporary folder " + path_);
    }
}

TempFolder::~TempFolder() {
    // A folder that is some process's current directory cannot be removed.
    if (CurrentFolder().starts_with(path_)) SetCurrentDirectoryW(ToWide(WindowsTempFolder()).c_str());
    RemoveTree(ToWide(path_));
}

AnsiString ReadWholeFile(const AnsiString& path) {
    HANDLE file = CreateFileW(ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    AnsiString bytes;
    char block[65536];
    DWORD got = 0;
    while (ReadFile(file, block, sizeof block, &got, nullptr) && got > 0) bytes.append(block, got);
    CloseHandle(file);
    return bytes;
}

void WriteWholeFile(const AnsiString& path, const AnsiString& bytes) { WriteWholeFile(ToWide(path), bytes); }

void WriteWholeFile(const std::wstring& path, const AnsiString& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + FromWide(path));
    DWORD written = 0;
    // A short write counts as a failure too; the handle is closed before the throw so that it does
    // not leak.
    const bool ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
    CloseHandle(file);
    if (!ok) throw std::runtime_error("cannot write " + FromWide(path));
}

bool FileExistsAt(const AnsiString& path) {
    const DWORD attributes = GetFileAttributesW(ToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

long long FileSizeAt(const AnsiString& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(ToWide(path).c_str(), GetFileExInfoStandard, &data)) return -1;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

AnsiString WindowText(HWND window) {
    std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
    // Cut to the count really copied, which also drops the room kept for the terminator.
    text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
    return FromWide(text);
}

bool IsAbove(HWND upper, HWND lower) {
    // GW_HWNDNEXT steps down the Z order, so only windows below the upper one are met; a window is
    // not above itself.
    for (HWND window = GetWindow(upper, GW_HWNDNEXT); window; window = GetWindow(window, GW_HWNDNEXT))
        if (window == lower) return true;
    return false;
}

bool IsDialog(HWND window) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    return lstrcmpW(className, L"#32770") == 0;
}

AnsiString OwnProgramFolder() {
    const AnsiString file = ProgramFileName();
    return file.substr(0, file.rfind('\\') + 1);
}

std::optional<int32_t> ExampleResult(const AnsiString& example) {
    // The search starts at index 1 so that a leading minus stays with the left number: 17-5 splits
    // at index 2 and gives 12, -3+5 also splits at index 2 and gives 2.
    const size_t sign = example.find_first_of("+-", 1);
    int32_t left = 0, right = 0;
    if (sign == AnsiString::npos || !ParseInteger(example.substr(0, sign), left) ||
        !ParseInteger(example.substr(sign + 1), right))
        return std::nullopt;
    return example[sign] == '+' ? left + right : left - right;
}

namespace {

// The spies of the thread, in the order they came, and the hook that serves them.
std::vector<DialogSpy*> spies;
HHOOK spyHook = nullptr;

}  // namespace

DialogSpy::DialogSpy(Watcher watcher) : watcher_(std::move(watcher)) {
    if (spies.empty()) spyHook = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
    spies.push_back(this);
}

DialogSpy::~DialogSpy() {
    spies.erase(std::find(spies.begin(), spies.end(), this));
    if (spies.empty()) UnhookWindowsHookEx(spyHook);
}

// Both codes arrive before the activation or destruction takes place, so a watcher can still read
// the window's text and controls.
LRESULT CALLBACK DialogSpy::Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto window = reinterpret_cast<HWND>(wParam);
    if ((code == HCBT_ACTIVATE || code == HCBT_DESTROYWND) && IsDialog(window)) {
        const Moment moment = code == HCBT_ACTIVATE ? Moment::Activated : Moment::Destroyed;
        // Runs over a copy, because a watcher that creates a spy would otherwise invalidate the
        // loop.
        for (DialogSpy* spy : std::vector<DialogSpy*>(spies)) spy->watcher_(moment, window);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
