/*
 * Turns entries into the fixed-size bytes of a records table and back. Writing and reading must
 * agree on the offsets: texts at 0, 256 and 520, numbers at 512, 516 and 776.
 */
#include "ui/records.h"

#include <cstring>

namespace ui {

namespace {

// A length byte, then the text padded with zeros to 256 bytes; the text may have at most 255
// characters.
AnsiString ShortTextBytes(const AnsiString& text) {
    AnsiString bytes(256, '\0');
    bytes[0] = static_cast<char>(text.size());
    text.copy(&bytes[1], text.size());
    return bytes;
}

AnsiString Int32Bytes(int32_t value) {
    AnsiString bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

AnsiString TextAt(const AnsiString& bytes, size_t offset) {
    // Unsigned, or a length above 127 would turn negative.
    return bytes.substr(offset + 1, static_cast<unsigned char>(bytes[offset]));
}

int32_t Int32At(const AnsiString& bytes, size_t offset) {
    int32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

}  // namespace

void PrintTo(const Entry& entry, std::ostream* out) {
    *out << "{" << entry.nick << ", " << entry.fullName << ", " << entry.timePerPoint << ", " << entry.score << ", "
         << entry.endTime << ", " << entry.errors << "}";
}

// 3 * 256 + 2 * 4 = 776 bytes.
AnsiString OldEntryBytes(const Entry& entry) {
    return ShortTextBytes(entry.nick) + ShortTextBytes(entry.fullName) + Int32Bytes(entry.timePerPoint) +
           Int32Bytes(entry.score) + ShortTextBytes(entry.endTime);
}

AnsiString EntryBytes(const Entry& entry) { return OldEntryBytes(entry) + Int32Bytes(entry.errors); }

std::vector<Entry> EntriesOf(const AnsiString& table) {
    std::vector<Entry> entries;
    // An incomplete tail is left out: 1600 bytes give two entries.
    for (size_t at = 0; at + kEntrySize <= table.size(); at += kEntrySize)
        entries.push_back({TextAt(table, at), TextAt(table, at + 256), Int32At(table, at + 512),
                           Int32At(table, at + 516), TextAt(table, at + 520), Int32At(table, at + 776)});
    return entries;
}

}  // namespace ui
