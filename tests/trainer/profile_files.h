// Profile files laid down and read back byte for byte by the tests, and the
// files of a folder.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "support/fileholder.h"
#include "support/testsupport.h"
#include "trainer/RecordTypes.h"

inline UserProfile MakeProfile(const AnsiString& fullName, int32_t seconds, int32_t score,
                               const AnsiString& digest = "") {
    UserProfile profile{};
    profile.Digest.Set(digest);
    profile.FullName.Set(fullName);
    profile.TotalSeconds = seconds;
    profile.TotalScore   = score;
    return profile;
}

inline void PutProfile(const AnsiString& path, const UserProfile& profile) {
    WriteWholeFile(path, AnsiString(reinterpret_cast<const char*>(&profile), sizeof(profile)));
}

inline UserProfile ReadProfileFile(const AnsiString& path) {
    const AnsiString bytes = ReadWholeFile(path);
    UserProfile profile{};
    std::memcpy(&profile, bytes.data(), std::min(bytes.size(), sizeof(profile)));
    return profile;
}

// The names of the files in a folder, as the file system spells them.
inline std::vector<AnsiString> FileNamesIn(const AnsiString& folder) {
    std::vector<AnsiString> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(ToWide(folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(FromWide(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}
