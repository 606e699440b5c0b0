/*
 * Answers questions about files through Win32: whether a path exists, whether two paths or names
 * mean the same file, what a folder holds and what time it is. Failures come back as false or an
 * empty list, without their cause. Times are FILETIME counts, 100-nanosecond steps since 1601, so
 * those from ListFolder and FileTimeNow compare directly.
 */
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
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would
    // pass for a directory.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

bool FileInformation(const AnsiString& path, BY_HANDLE_FILE_INFORMATION& info) {
    // Access 0 asks only for the file's information, and full sharing lets a file that is open
    // elsewhere be looked at. A folder does not open with these flags and gives false.
    HANDLE handle = CreateFileW(ToWide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const BOOL known = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    return known;
}

}  // namespace

bool SameFileIdentity(const BY_HANDLE_FILE_INFORMATION& first, const BY_HANDLE_FILE_INFORMATION& second) {
    // An index of 0 is taken as unknown. Without this test two files without an index on one
    // volume would count as the same.
    const bool indexKnown = (first.nFileIndexHigh | first.nFileIndexLow) != 0;
    return indexKnown && first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

bool SameFile(const AnsiString& first, const AnsiString& second) {
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    // Compares what the paths lead to, so two hard links to one file are the same.
    return FileInformation(first, a) && FileInformation(second, b) && SameFileIdentity(a, b);
}

std::vector<FolderEntry> ListFolder(const AnsiString& pattern) {
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(ToWide(pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return entries;
    do {
        // Names that Windows-1251 cannot hold are left out; continue still goes through
        // FindNextFileW. The entries "." and ".." are kept when the pattern matches them.
        if (!FitsWindows1251(found.cFileName)) continue;
        const ULARGE_INTEGER written{{found.ftLastWriteTime.dwLowDateTime, found.ftLastWriteTime.dwHighDateTime}};
        entries.push_back({FromWide(found.cFileName), (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                           (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0, written.QuadPart});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

uint64_t FileTimeNow() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return ULARGE_INTEGER{{now.dwLowDateTime, now.dwHighDateTime}}.QuadPart;
}

bool SameFileName(const AnsiString& first, const AnsiString& second) {
    // Compares the text alone, by character code and without case: "A.TXT" equals "a.txt", but two
    // spellings of one path differ.
    return CompareStringOrdinal(ToWide(first).c_str(), -1, ToWide(second).c_str(), -1, TRUE) == CSTR_EQUAL;
}
