// User profiles and password digests.
#pragma once

#include <vector>

#include "trainer/RecordTypes.h"
#include "vcl/sysutils.h"

// HKEY_LOCAL_MACHINE key of the administrator's password digest ("MyPass").
extern const char AdminPasswordKey[];
// UserFolder + nick + ".vorkel".
AnsiString ProfileFile(const AnsiString& nick);
// The nick's profile file as it is named on disk, letter case included; as
// ProfileFile gives it when there is none (a nick with wildcards matches no other file).
AnsiString ProfileFileOnDisk(const AnsiString& nick);
// True for a nick that names a device (CON, NUL, COM1...), which never becomes a file.
bool NickNamesDevice(const AnsiString& nick);

// The characters that no nick may hold, named to whoever types one: ".", ":",
// "\" and "/" would let it name a file elsewhere; "|" parts the records table's fields.
extern const char ForbiddenNickCharacters[];
bool NickHasForbiddenCharacter(const AnsiString& nick);
// True for a nick that can name a profile file of its own in the user folder:
// not empty, none of the forbidden characters, no wildcard ("*?<>\"") nor
// control character, and no device.
bool NickIsWellFormed(const AnsiString& nick);
// True for a well-formed nick whose profile file exists: a pupil.
bool NickNamesUser(const AnsiString& nick);
// The nicks of the profile files in UserFolder, in the order of the listing.
std::vector<AnsiString> UserNicks();

// The built-in administrator, who has no profile file; the nick counts in its exact case.
extern const char AdminNick[];
bool IsAdminNick(const AnsiString& nick);
bool AdminLoggedIn();

// The stored form of a password: the MD5 digest of the upper-cased password as
// four signed 32-bit integers in decimal, run together.
AnsiString PasswordDigestText(const AnsiString& password);
bool PasswordAccepted(const AnsiString& storedDigest, const AnsiString& typedPassword);

// What became of a profile read: read, the file not opened, or the profile
// damaged (shorter than one record, unreadable, or with a digest length past its field).
enum class ProfileRead { Read, NotOpened, Damaged };
// Reads the first record of the nick's profile into the buffer, which stays as
// it was unless the read succeeds.
ProfileRead ReadProfile(const AnsiString& nick, UserProfile& profile);

// A profile that could not be written: an I/O error with the Windows code.
class EProfileWriteError : public EInOutError {
public:
    EProfileWriteError(bool recordUnwritten, int code) : EInOutError(code), RecordUnwritten(recordUnwritten) {}
    // True when the file was made but its record could not be written; false
    // when the file could not be made or put in the profile's place.
    bool RecordUnwritten;
};
// Writes the profile into a work file of its own ("~vkXXXX.tmp", held alone
// and flushed) and then puts that in the profile's place under the name the
// file has on disk, waiting while another program holds the profile; a failed
// write keeps the previous profile. Throws EProfileWriteError.
void WriteProfile(const AnsiString& nick, const UserProfile& profile);
// Deletes the work files of profile saves that were killed: those of the user
// folder that nobody holds and that were last written over a minute ago; and
// the files that a killed deletion had set aside.
void RemoveProfileLeftovers();

