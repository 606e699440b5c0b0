// Writes the files of a user folder through the trainer's own routines, for
// the tests that run several writers at once, kill one, or trace its calls:
//   files_helper append FOLDER NICK COUNT [WAIT_MS]
//                                           appends COUNT entries of NICK, their
//                                           scores 1 to COUNT, to the table of range 20,
//                                           waiting up to WAIT_MS (else 5 s) for a holder
//   files_helper convert FOLDER WAIT_MS     converts the older tables as start-up
//                                           does, waiting up to WAIT_MS for a holder
//   files_helper profile FOLDER NICK        saves a profile of NICK
// FOLDER is given without its trailing backslash. Ends with 0, or with 1 after
// printing the failure.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "trainer/Unit1Profile.h"
#include "trainer/Unit1Records.h"
#include "trainer/Unit1State.h"
#include "util/mysys.h"
#include "vcl/files.h"

namespace {

void Append(const char* nick, int count) {
    RecordsEntry entry;
    std::memset(&entry, 0x5A, sizeof entry);
    entry.Nick.Set(nick);
    entry.FullName.Set("Помощник");
    entry.EndTime.Set("01-02-2024 03:04:05");
    for (int score = 1; score <= count; ++score) {
        entry.Score = entry.TimePerPoint = entry.Errors = score;
        AppendRecordsEntry(entry);
    }
}

void SaveProfile(const char* nick) {
    UserProfile profile{};
    profile.FullName.Set("Помощник");
    WriteProfile(nick, profile);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const AnsiString mode = argv[1];
    SetStartState(WithTrailingBackslash(argv[2]));
    try {
        if (mode == "append" && (argc == 5 || argc == 6)) {
            if (argc == 6) FileWaitMs = static_cast<uint32_t>(std::atoi(argv[5]));
            Append(argv[3], std::atoi(argv[4]));
        } else if (mode == "convert" && argc == 4) {
            FileWaitMs = static_cast<uint32_t>(std::atoi(argv[3]));
            ConvertOldTables();
        } else if (mode == "profile" && argc == 4) {
            SaveProfile(argv[3]);
        } else {
            return 2;
        }
    } catch (const Exception& error) {
        std::fprintf(stderr, "%s\n", error.Message().c_str());
        return 1;
    }
    return 0;
}
