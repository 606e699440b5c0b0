#include <windows.h>

#include "vcl/files.h"

namespace {

DWORD AttributesOf(const AnsiString& path) { return GetFileAttributesW(ToWide(path).c_str()); }

}  // namespace

bool FileExists(const AnsiString& path) {
    DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const AnsiString& path) {
    DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

// The volume and file index of the name's file; false when it cannot be
// opened or its file system gives no index (some shares give 0 for every file).
bool FileIdentity(const AnsiString& path, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE handle = CreateFileW(ToWide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const BOOL known = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    return known && (info.nFileIndexHigh | info.nFileIndexLow) != 0;
}

}  // namespace

bool SameFile(const AnsiString& first, const AnsiString& second) {
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    return FileIdentity(first, a) && FileIdentity(second, b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}
