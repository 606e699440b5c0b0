// User profiles and password digests.
#include <windows.h>

#include <algorithm>
#include <vector>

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

const char ForbiddenNickCharacters[] = ".:\\|/";

bool NickHasForbiddenCharacter(const AnsiString& nick) {
    return nick.find_first_of(ForbiddenNickCharacters) != AnsiString::npos;
}

bool NickIsWellFormed(const AnsiString& nick) {
    // The wildcards of the file functions, which match other files.
    constexpr char kWildcards[] = "*?<>\"";
    const auto control          = [](char c) { return static_cast<unsigned char>(c) < ' '; };
    return !nick.empty() && !NickHasForbiddenCharacter(nick) && nick.find_first_of(kWildcards) == AnsiString::npos &&
           std::none_of(nick.begin(), nick.end(), control) && !NickNamesDevice(nick);
}

bool NickNamesUser(const AnsiString& nick) { return NickIsWellFormed(nick) && FileExists(ProfileFile(nick)); }

std::vector<AnsiString> UserNicks() {
    std::vector<AnsiString> paths;
    FindFilesByMask("*.vorkel", UserFolder, false, paths);
    std::vector<AnsiString> nicks;
    for (const AnsiString& path : paths) nicks.push_back(FileNameStem(path));
    return nicks;
}

const char AdminNick[] = "ADM";

bool IsAdminNick(const AnsiString& nick) { return nick == AdminNick; }

bool AdminLoggedIn() { return IsAdminNick(CurrentNick); }

bool RefusedWithoutLogin() {
    if (!CurrentNick.empty()) return false;
    ShowMessage("Необходимо зайти с каким-нибудь именем (создайте пользователя)");
    return true;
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

// Work files of profile saves are "~vk" and up to four hex digits, ".tmp".
constexpr wchar_t kWorkFilePrefix[] = L"~vk";
constexpr char kWorkFilePattern[]   = "~vk*.tmp";
// One that has not been written for this long is a killed save's, never one in flight.
constexpr uint64_t kLeftoverAge = 60ull * 10000000;  // a minute in 100 ns

bool IsWorkFileName(const AnsiString& name) {
    const AnsiString digits = name.size() > 7 ? name.substr(3, name.size() - 7) : AnsiString();
    return name.size() > 7 && name.size() <= 11 &&
           digits.find_first_not_of("0123456789ABCDEFabcdef") == AnsiString::npos;
}

// A new, empty work file in the user folder, such as "~vk1a2b.tmp". The system
// makes it only in a folder short enough for any profile's name.
AnsiString NewWorkFile() {
    wchar_t path[MAX_PATH];
    const std::wstring folder = UserFolder.empty() ? L"." : ToWide(UserFolder);
    if (!GetTempFileNameW(folder.c_str(), kWorkFilePrefix, 0, path)) return {};
    return FromWide(path);
}

[[noreturn]] void FailProfile(bool recordUnwritten, int code) { throw EProfileWriteError(recordUnwritten, code); }

}  // namespace

void RemoveProfileLeftovers() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const uint64_t stale = ULARGE_INTEGER{{now.dwLowDateTime, now.dwHighDateTime}}.QuadPart - kLeftoverAge;
    for (const FolderEntry& entry : ListFolder(UserFolder + kWorkFilePattern)) {
        // A save in flight holds its file alone, so the delete leaves it.
        if (!entry.folder && IsWorkFileName(entry.name) && entry.lastWrite < stale)
            DeleteFileForce(UserFolder + entry.name);
    }
}

AnsiString ProfileFileOnDisk(const AnsiString& nick) {
    const AnsiString path                = ProfileFile(nick);
    const std::vector<FolderEntry> found = ListFolder(path);
    if (found.empty()) return path;
    const std::wstring name = ToWide(found.front().name), expected = ToWide(nick + ".vorkel");
    if (CompareStringOrdinal(name.c_str(), -1, expected.c_str(), -1, TRUE) != CSTR_EQUAL) return path;
    return UserFolder + found.front().name;
}

namespace {

enum class ProfileRead { Read, NotOpened, Damaged };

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

}  // namespace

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

void WriteProfile(const AnsiString& nick, const UserProfile& profile) {
    if (!NickIsWellFormed(nick)) FailProfile(false, ERROR_INVALID_NAME);
    RemoveProfileLeftovers();
    const AnsiString work = NewWorkFile();
    if (work.empty()) FailProfile(false, static_cast<int>(GetLastError()));
    RecordFile file(sizeof(UserProfile));
    file.Assign(work);
    if (!file.OpenAlone(IoChecks::Off)) {
        DeleteFileForce(work);
        FailProfile(false, file.LastError());
    }
    if (!file.Write(&profile, IoChecks::Off) || !file.Flush(IoChecks::Off)) {
        const int error = file.LastError();
        file.Close(IoChecks::Off);
        DeleteFileForce(work);
        FailProfile(true, error);
    }
    file.Close(IoChecks::Off);
    if (const int error = MoveFileOver(work, ProfileFileOnDisk(nick))) {
        DeleteFileForce(work);
        FailProfile(false, error);
    }
}

bool WriteProfileOrSay(const AnsiString& nick, const UserProfile& profile, const AnsiString& notCreated,
                       const AnsiString& notWritten) {
    try {
        WriteProfile(nick, profile);
    } catch (const EProfileWriteError& error) {
        ShowMessage(error.RecordUnwritten ? notWritten : notCreated);
        return false;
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
