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

namespace {

// A new, empty work file in the user folder. Its name (such as "1a2b.tmp") is never
// longer than a profile's, so every profile that exists can be rewritten.
AnsiString NewWorkFile() {
    wchar_t path[MAX_PATH];
    const std::wstring folder = UserFolder.empty() ? L"." : ToWide(UserFolder);
    if (!GetTempFileNameW(folder.c_str(), L"", 0, path)) return {};
    return FromWide(path);
}

}  // namespace

AnsiString ProfileFileOnDisk(const AnsiString& nick) {
    const AnsiString path = ProfileFile(nick);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(ToWide(path).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return path;
    FindClose(search);
    const std::wstring expected = ToWide(nick + ".vorkel");
    if (CompareStringOrdinal(found.cFileName, -1, expected.c_str(), -1, TRUE) != CSTR_EQUAL) return path;
    return UserFolder + FromWide(found.cFileName);
}

ProfileRead ReadProfile(const AnsiString& nick, UserProfile& profile) {
    RecordFile file(sizeof(UserProfile));
    file.Assign(ProfileFile(nick));
    if (!file.Reset(IoChecks::Off)) return ProfileRead::NotOpened;
    UserProfile read;
    const bool whole = file.Read(&read, IoChecks::Off);
    file.Close(IoChecks::Off);
    if (!whole) return ProfileRead::Damaged;
    profile = read;
    return ProfileRead::Read;
}

bool ReadProfileOrSay(const AnsiString& nick, UserProfile& profile, const AnsiString& notOpened) {
    switch (ReadProfile(nick, profile)) {
        case ProfileRead::NotOpened:
            ShowMessage(notOpened);
            return false;
        case ProfileRead::Damaged:
            ShowMessage("Профиль пользователя «" + nick + "» повреждён");
            return false;
        case ProfileRead::Read:
            break;
    }
    return true;
}

ProfileWrite WriteProfile(const AnsiString& nick, const UserProfile& profile, int& error) {
    error = 0;
    if (nick.empty() || NickNamesDevice(nick)) return ProfileWrite::NotCreated;
    const AnsiString work = NewWorkFile();
    if (work.empty()) return ProfileWrite::NotCreated;
    RecordFile file(sizeof(UserProfile));
    file.Assign(work);
    if (!file.Rewrite(IoChecks::Off)) {
        DeleteFileForce(work);
        return ProfileWrite::NotCreated;
    }
    if (!file.Write(&profile, IoChecks::Off)) {
        error = file.LastError();
        file.Close(IoChecks::Off);
        DeleteFileForce(work);
        return ProfileWrite::NotWritten;
    }
    file.Close(IoChecks::Off);
    if (!MoveFileExW(ToWide(work).c_str(), ToWide(ProfileFileOnDisk(nick)).c_str(),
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

bool TypedTextRefused(std::initializer_list<TypedField> fields) {
    for (const TypedField& field : fields) {
        if (!FitsWindows1251(field.box->WideText())) {
            ShowMessage(AnsiString("В поле «") + field.name + "» есть символы, которых нет в кодировке Windows-1251");
            return true;
        }
    }
    return false;
}
