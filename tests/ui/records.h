// Entries of a records table file, 780 bytes each.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "vcl/sysutils.h"

namespace ui {

constexpr size_t kEntrySize = 780;
// The older form of an entry, without the wrong answers.
constexpr size_t kOldEntrySize = 776;

// What a records entry says: its texts by their length bytes, its numbers.
struct Entry {
    AnsiString nick;
    AnsiString fullName;
    int32_t timePerPoint;
    int32_t score;
    AnsiString endTime;
    int32_t errors;
    bool operator==(const Entry&) const = default;
};

void PrintTo(const Entry& entry, std::ostream* out);

AnsiString EntryBytes(const Entry& entry);
AnsiString OldEntryBytes(const Entry& entry);
// The whole entries of a table's bytes, in file order.
std::vector<Entry> EntriesOf(const AnsiString& table);

}  // namespace ui
