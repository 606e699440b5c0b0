// Profile files laid down and read back byte for byte by the tests.
#pragma once

#include <algorithm>
#include <cstring>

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
