// User profiles and password digests.
#include <windows.h>

#include "trainer/Unit1.h"
#include "util/md5.h"
#include "util/mystr.h"
#include "util/mysys.h"
#include "vcl/dialogs.h"
#include "vcl/files.h"

const char AdminPasswordKey[] = "Software\\Quorvin\\Vorkel";

AnsiString ProfileFile(const AnsiString& nick) { return UserFolder + nick + ".vorkel"; }

bool NickNamesDevice(const AnsiString& nick) {
    AnsiString name = UpperCyr(nick.substr(0, nick.find('.')));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL") return true;
    return name.size() == 4 && (name.compare(0, 3, "COM") == 0 || name.compare(0, 3, "LPT") == 0) && name[3] >= '1' &&
           name[3] <= '9';
}

AnsiString PasswordDigestText(const AnsiString& password) {
    DigestBytes digest;
    Md5OfString(UpperCyr(password), digest);
    AnsiString text;
    for (int word = 0; word < 4; ++word) {
        uint32_t value = 0;
        for (int byte = 3; byte >= 0; --byte) value = (value << 8) | digest[word * 4 + byte];
        text += IntToStr(static_cast<int32_t>(value));
    }
    return text;
}

bool PasswordAccepted(const AnsiString& storedDigest, const AnsiString& typedPassword) {
    if (storedDigest.empty()) return typedPassword.empty();
    return PasswordDigestText(typedPassword) == storedDigest;
}

ProfileWrite WriteProfile(const AnsiString& nick, const UserProfile& profile, int& error) {
    error = 0;
    if (nick.empty() || NickNamesDevice(nick)) return ProfileWrite::NotCreated;
    AnsiString target = ProfileFile(nick);
    AnsiString work   = target + ".new";
    RecordFile file(sizeof(UserProfile));
    file.Assign(work);
    if (!file.Rewrite(IoChecks::Off)) return ProfileWrite::NotCreated;
    if (!file.Write(&profile, IoChecks::Off)) {
        error = file.LastError();
        file.Close(IoChecks::Off);
        DeleteFileForce(work);
        return ProfileWrite::NotWritten;
    }
    file.Close(IoChecks::Off);
    if (!MoveFileExW(ToWide(work).c_str(), ToWide(target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileForce(work);
        return ProfileWrite::NotCreated;
    }
    return ProfileWrite::Written;
}

bool WriteProfileOrSay(const AnsiString& nick, const UserProfile& profile, const AnsiString& notCreated,
                       const AnsiString& notWritten) {
    int error;
    switch (WriteProfile(nick, profile, error)) {
        case ProfileWrite::NotCreated:
            ShowMessage(notCreated);
            return false;
        case ProfileWrite::NotWritten:
            ShowMessage(notWritten);
            return false;
        case ProfileWrite::Written:
            break;
    }
    return true;
}

bool SaveCurrentProfile() {
    return WriteProfileOrSay(CurrentNick, CurrentProfile, "Ошибка записи 2   :-(", "Ошибка записи 1   :-(");
}
