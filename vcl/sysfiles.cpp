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
