// Appends entries to a records table through the trainer's own routine:
//   records_append_helper FOLDER NICK COUNT
// (without its trailing backslash) appends COUNT entries of NICK, their scores 1 to COUNT, to FOLDER's table of
// the range 20. Ends with 0, or with 1 after printing the failure.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "trainer/Unit1.h"
#include "util/mysys.h"

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    UserFolder = WithTrailingBackslash(argv[1]);
    RangeText  = "20";
    RecordsEntry entry;
    std::memset(&entry, 0x5A, sizeof entry);
    entry.Nick.Set(argv[2]);
    entry.FullName.Set("Помощник");
    entry.EndTime.Set("01-02-2024 03:04:05");
    const int count = std::atoi(argv[3]);
    for (int score = 1; score <= count; ++score) {
        entry.Score = entry.TimePerPoint = entry.Errors = score;
        try {
            AppendRecordsEntry(entry);
        } catch (const ERecordsTableError& error) {
            std::fprintf(stderr, "%s\n", error.Message().c_str());
            return 1;
        }
    }
    return 0;
}
