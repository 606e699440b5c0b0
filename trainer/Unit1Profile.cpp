// User profiles and password digests.
#include "trainer/Unit1Profile.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "trainer/Unit1State.h"
#include "util/md5.h"
#include "util/mystr.h"
#include "util/mysys.h"
#include "vcl/files.h"

// Ties each nick to a one-record profile file in UserFolder, decides which nicks may name such a
// file, and turns passwords into the digest text that profiles store. Saving runs in a fixed
// order: the nick is checked, stale work files are cleared, a new work file is filled, and that
// file then takes the profile's place. Reading goes through a local record, so a failed read
// leaves the caller's data alone. UserFolder and CurrentNick are shared program state that the
// functions consult at each call.
const char AdminPasswordKey[] = "Software\\Quorvin\\Vorkel";

AnsiString ProfileFile(const AnsiString& nick) { return UserFolder + nick + ".vorkel"; }

bool NickNamesDevice(const AnsiString& nick) {
    // Windows may take a device name as the device even with an extension or trailing spaces, so
    // "nul .txt" is reduced to "NUL" before the comparison. Without a dot, find gives npos and the
    // whole nick is kept.
    AnsiString name = UpperCyr(nick.substr(0, nick.find('.')));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL") return true;
    // Matches COM1 to COM9 and LPT1 to LPT9; "COM0" and "COM10" pass as ordinary nicks.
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
    // Where char is signed, Cyrillic bytes are negative and would count as control characters
    // without the cast.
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

AnsiString PasswordDigestText(const AnsiString& password) {
    DigestBytes digest;
    Md5OfString(UpperCyr(password), digest);
    AnsiString text;
    for (int word = 0; word < 4; ++word) {
        uint32_t value = 0;
        // The lowest byte comes first: bytes 01 00 00 80 give 0x80000001, which is appended as
        // "-2147483647".
        for (int byte = 3; byte >= 0; --byte) value = (value << 8) | digest[word * 4 + byte];
        text += IntToStr(static_cast<int32_t>(value));
    }
    return text;
}

bool PasswordAccepted(const AnsiString& storedDigest, const AnsiString& typedPassword) {
    // An empty stored digest means no password is set. The digest of an empty password is not
    // empty text, so the comparison below would refuse it.
    if (storedDigest.empty()) return typedPassword.empty();
    return PasswordDigestText(typedPassword) == storedDigest;
}

namespace {

// Work files of profile saves are "~vk" and up to four hex digits, ".tmp".
constexpr char kWorkFilePrefix[]  = "~vk";
constexpr char kWorkFilePattern[] = "~vk*.tmp";
// One that has not been written for this long is a killed save's, never one in flight.
constexpr uint64_t kLeftoverAge = 60ull * 10000000;  // a minute in 100 ns

bool IsWorkFileName(const AnsiString& name) {
    // Drops the 3 characters of "~vk" and the 4 of ".tmp": "~vk1a2b.tmp" leaves "1a2b". The size
    // test keeps the unsigned subtraction from wrapping. The prefix and extension are not checked
    // here, as the listing pattern has matched them.
    const AnsiString digits = name.size() > 7 ? name.substr(3, name.size() - 7) : AnsiString();
    return name.size() > 7 && name.size() <= 11 &&
           digits.find_first_not_of("0123456789ABCDEFabcdef") == AnsiString::npos;
}

// A new, empty work file in the user folder, such as "~vk1a2b.tmp"; made only
// in a folder short enough for any profile's name.
AnsiString NewWorkFile() { return NewTempFile(UserFolder, kWorkFilePrefix); }

[[noreturn]] void FailProfile(bool recordUnwritten, int code) { throw EProfileWriteError(recordUnwritten, code); }

}  // namespace

void RemoveProfileLeftovers() {
    RemoveErasedLeftovers(UserFolder);
    const uint64_t stale = FileTimeNow() - kLeftoverAge;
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
    // The listing treats the nick as a pattern, so the name found must be compared with the one
    // asked for.
    if (!SameFileName(found.front().name, nick + ".vorkel")) return path;
    return UserFolder + found.front().name;
}

ProfileRead ReadProfile(const AnsiString& nick, UserProfile& profile) {
    RecordFile file(sizeof(UserProfile));
    file.Assign(ProfileFile(nick));
    if (!file.Reset(IoChecks::Off)) return ProfileRead::NotOpened;
    UserProfile read;
    const bool whole = file.Read(&read, IoChecks::Off);
    file.Close(IoChecks::Off);
    // The order matters: the digest length means something only once a whole record has been read.
    if (!whole || !read.Digest.LengthFits()) return ProfileRead::Damaged;
    profile = read;
    return ProfileRead::Read;
}

void WriteProfile(const AnsiString& nick, const UserProfile& profile) {
    if (!NickIsWellFormed(nick)) FailProfile(false, ERROR_INVALID_NAME);
    RemoveProfileLeftovers();
    try {
        WriteFileCrashSafe(ProfileFileOnDisk(nick), NewWorkFile(), sizeof(UserProfile), [&](RecordFile& file) {
            // Checks are off so that a failed write is reported here with RecordUnwritten true.
            if (!file.Write(&profile, IoChecks::Off)) FailProfile(true, file.LastError());
        });
    } catch (const EProfileWriteError&) {
        // EProfileWriteError is itself an EInOutError, so it must be caught first; the handler
        // below would reset RecordUnwritten to false.
        throw;
    } catch (const EInOutError& error) {
        FailProfile(false, error.ErrorCode);
    }
}
