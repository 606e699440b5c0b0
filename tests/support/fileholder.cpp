#include "support/fileholder.h"

HeldFile::HeldFile(const AnsiString& path, DWORD share)
    : handle_(CreateFileW(ToWide(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}

HeldFile::~HeldFile() {
    if (releaser_.joinable()) releaser_.join();
    Release();
}

void HeldFile::Release() {
    if (Holds()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}

void HeldFile::ReleaseAfter(DWORD ms) {
    releaser_ = std::thread([this, ms] {
        Sleep(ms);
        Release();
    });
}

namespace {

const AnsiString& MarkedReadOnly(const AnsiString& path) {
    SetFileAttributesW(ToWide(path).c_str(), FILE_ATTRIBUTE_READONLY);
    return path;
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const AnsiString& path) : HeldFile(MarkedReadOnly(path), FILE_SHARE_READ) {}

void SetLastWriteAgo(const AnsiString& path, unsigned seconds) {
    HANDLE file = CreateFileW(ToWide(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time{{now.dwLowDateTime, now.dwHighDateTime}};
    time.QuadPart -= seconds * 10000000ull;
    const FILETIME then{time.LowPart, time.HighPart};
    SetFileTime(file, nullptr, nullptr, &then);
    CloseHandle(file);
}
