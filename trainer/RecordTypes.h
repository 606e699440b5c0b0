// The fixed-size records of the trainer's files: profiles and records tables.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "vcl/files.h"
#include "vcl/sysutils.h"

#pragma pack(push, 1)

// A length byte and a fixed capacity of Windows-1251 bytes; the bytes after
// the text carry no meaning and are left as they are.
template <size_t Capacity>
struct ShortText {
    uint8_t length;
    char chars[Capacity];

    AnsiString Get() const { return AnsiString(chars, std::min<size_t>(length, Capacity)); }
    // False for a length byte beyond the capacity: a damaged record.
    bool LengthFits() const { return length <= Capacity; }
    // Stores the text cut to the capacity.
    void Set(const AnsiString& text) {
        length = static_cast<uint8_t>(std::min(text.size(), Capacity));
        std::memcpy(chars, text.data(), length);
    }
};

struct UserProfile {
    ShortText<200> Digest;
    ShortText<255> FullName;
    char Filler[3];
    int32_t TotalSeconds;
    int32_t TotalScore;
};

struct RecordsEntry {
    ShortText<255> Nick;
    ShortText<255> FullName;
    int32_t TimePerPoint;  // hundredths of a second
    int32_t Score;
    ShortText<255> EndTime;  // "dd-mm-yyyy hh:mm:ss"
    int32_t Errors;
};

// The earlier form of a records entry, without the number of wrong answers.
struct OldRecordsEntry {
    ShortText<255> Nick;
    ShortText<255> FullName;
    int32_t TimePerPoint;
    int32_t Score;
    ShortText<255> EndTime;
};

#pragma pack(pop)

static_assert(sizeof(UserProfile) == 468);
static_assert(offsetof(UserProfile, TotalSeconds) == 460 && offsetof(UserProfile, TotalScore) == 464);
static_assert(sizeof(RecordsEntry) == 780 && offsetof(RecordsEntry, Errors) == 776);
static_assert(sizeof(OldRecordsEntry) == 776);

// Visits every whole record of a file in order: the open and the close ignore
// errors, the end tests and the reads raise them (a file that cannot be opened
// fails at its first end test).
template <class Record, class Visit>
void ForEachWholeRecord(const AnsiString& path, Visit visit) {
    RecordFile file(sizeof(Record));
    file.Assign(path);
    file.Reset(IoChecks::Off);
    Record record;
    while (!file.Eof(IoChecks::On)) {
        file.Read(&record, IoChecks::On);
        visit(record);
    }
    file.Close(IoChecks::Off);
}
