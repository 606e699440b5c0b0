// Records entries for the tests of the records tables.
#pragma once

#include <windows.h>

#include <cstring>
#include <vector>

#include "support/fileholder.h"
#include "support/testsupport.h"
#include "trainer/Unit1.h"
#include "vcl/files.h"

struct EntryFields {
    AnsiString Nick{};
    AnsiString FullName{};
    int32_t TimePerPoint = 0;
    int32_t Score        = 1;
    AnsiString EndTime   = "07-03-2013 09:05:03";
    int32_t Errors       = 0;
};

// The filler bytes after each text are not zero, so a copy must carry them over.
inline RecordsEntry MakeEntry(const EntryFields& fields) {
    RecordsEntry entry;
    std::memset(&entry, 0xA5, sizeof entry);
    entry.Nick.Set(fields.Nick);
    entry.FullName.Set(fields.FullName);
    entry.TimePerPoint = fields.TimePerPoint;
    entry.Score        = fields.Score;
    entry.EndTime.Set(fields.EndTime);
    entry.Errors = fields.Errors;
    return entry;
}

inline AnsiString BytesOf(const std::vector<RecordsEntry>& entries) {
    AnsiString bytes;
    for (const RecordsEntry& entry : entries) bytes.append(reinterpret_cast<const char*>(&entry), sizeof entry);
    return bytes;
}

// Writes the current range's table: the entries, then the tail bytes.
inline void WriteTable(const std::vector<RecordsEntry>& entries, const AnsiString& tail = "") {
    WriteWholeFile(RecordsFile(), BytesOf(entries) + tail);
}
