/*
 * Obstructs access to a file for the life of an object, either through an open handle with a
 * chosen sharing mode or through a file system mark set by an outside program. That program is not
 * waited for, so setting and clearing the mark both poll, trying to open the file for writing. The
 * Kept functions wrap either kind in a type-erased pointer and record a test failure when the hold
 * did not take.
 */
#include "support/fileholder.h"

#include <gtest/gtest.h>

HeldFile::HeldFile(const AnsiString& path, DWORD share)
    : handle_(CreateFileW(ToWide(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}

HeldFile::~HeldFile() {
    // The thread uses this object, so it must end before the members go; destroying a joinable
    // std::thread would also terminate the program.
    if (releaser_.joinable()) releaser_.join();
    Release();
}

void HeldFile::Release() {
    if (Holds()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}

// At most one call per object: assigning to a thread that is still joinable terminates the
// program.
void HeldFile::ReleaseAfter(DWORD ms) {
    releaser_ = std::thread([this, ms] {
        Sleep(ms);
        Release();
    });
}

namespace {

// Runs while the base's arguments are evaluated, so the mark is set before the file is opened.
const AnsiString& MarkedReadOnly(const AnsiString& path) {
    SetFileAttributesW(ToWide(path).c_str(), FILE_ATTRIBUTE_READONLY);
    return path;
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const AnsiString& path) : HeldFile(MarkedReadOnly(path), FILE_SHARE_READ) {}

namespace {

// Starts chattr with the flag on the file's Unix path. Wine cannot wait for a
// Unix program, so the caller waits for its effect.
void StartChattr(const char* flag, const AnsiString& path) {
    using UnixName = char*(CDECL*)(const wchar_t*);
    // Wine's own export; through void* since its type is not FARPROC's.
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* name = unixName ? unixName(ToWide(path).c_str()) : nullptr;
    // Without Wine's export nothing starts, and the constructor's wait for the mark runs its full
    // ten seconds.
    if (!name) return;
    std::wstring command = L"/usr/bin/chattr " + ToWide(flag) + L" \"" + ToWide(name) + L"\"";
    HeapFree(GetProcessHeap(), 0, name);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

// Polls until the file is marked or not, for up to ten seconds.
void AwaitMark(const ImmutableFile& file, bool marked) {
    for (const ULONGLONG end = GetTickCount64() + 10000; file.Marked() != marked && GetTickCount64() < end;) Sleep(5);
}

}  // namespace

ImmutableFile::ImmutableFile(const AnsiString& path) : path_(path) {
    StartChattr("+i", path_);
    AwaitMark(*this, true);
}

ImmutableFile::~ImmutableFile() {
    StartChattr("-i", path_);
    AwaitMark(*this, false);
}

bool ImmutableFile::Marked() const {
    HANDLE file =
        CreateFileW(ToWide(path_).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    // Only a refusal counts: a missing file or a sharing violation gives false.
    if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_ACCESS_DENIED;
    CloseHandle(file);
    return false;
}

std::shared_ptr<void> KeptHeld(const AnsiString& path, DWORD share) {
    auto holder = std::make_shared<HeldFile>(path, share);
    if (!holder->Holds()) ADD_FAILURE() << "cannot hold " << path;
    return holder;
}

std::shared_ptr<void> KeptImmutable(const AnsiString& path) {
    auto immutable = std::make_shared<ImmutableFile>(path);
    if (!immutable->Marked()) ADD_FAILURE() << "cannot mark " << path << " immutable";
    return immutable;
}

void SetLastWriteAgo(const AnsiString& path, unsigned seconds) {
    HANDLE file = CreateFileW(ToWide(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time{{now.dwLowDateTime, now.dwHighDateTime}};
    // FILETIME counts steps of 100 ns. The 64-bit factor matters from 430 seconds on, where
    // 4,300,000,000 no longer fits 32 bits.
    time.QuadPart -= seconds * 10000000ull;
    const FILETIME then{time.LowPart, time.HighPart};
    SetFileTime(file, nullptr, nullptr, &then);
    CloseHandle(file);
}
