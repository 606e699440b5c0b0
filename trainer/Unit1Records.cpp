// The records tables' files: appending an entry, and the conversion of older
// tables at start-up.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "trainer/Unit1.h"
#include "util/mysys.h"
#include "vcl/dialogs.h"
#include "vcl/files.h"

// The table is gone and the copy back failed: the rewrite copy, which holds
// every entry, takes the table's name; failing that, the user learns where
// the entries are.
void PutRewriteCopyInPlace(const AnsiString& copy, const AnsiString& table) {
    if (MoveFileExW(ToWide(copy).c_str(), ToWide(table).c_str(), MOVEFILE_REPLACE_EXISTING)) return;
    ShowMessage("Таблица рекордов не записана, все записи в файле: " + copy);
}

namespace {

// The old entry's texts and numbers copied into the buffer, text by its length
// byte and characters, so the bytes after a text keep what the buffer held.
void CopyOldEntry(const OldRecordsEntry& old, RecordsEntry& entry) {
    auto copyText = [](const ShortText<255>& from, ShortText<255>& to) {
        to.length = from.length;
        std::memcpy(to.chars, from.chars, from.length);
    };
    copyText(old.Nick, entry.Nick);
    copyText(old.FullName, entry.FullName);
    entry.TimePerPoint = old.TimePerPoint;
    entry.Score        = old.Score;
    copyText(old.EndTime, entry.EndTime);
    entry.Errors = 0;
}

void WriteEntries(RecordFile& file, const std::vector<RecordsEntry>& entries) {
    for (const RecordsEntry& entry : entries) file.Write(&entry, IoChecks::On);
}

void ReplaceFile(const AnsiString& from, const AnsiString& to) {
    if (!MoveFileExW(ToWide(from).c_str(), ToWide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw EInOutError(static_cast<int>(GetLastError()));
}

// Writes the table's entries and then the new one to the rewrite copy, puts
// the copy in the table's place and keeps the copy.
void RewriteWithEntry(const AnsiString& table, const RecordsEntry& entry) {
    const AnsiString copy = RecordsNewFile();
    RecordFile from(sizeof(RecordsEntry)), to(sizeof(RecordsEntry));
    from.Assign(table);
    from.Reset(IoChecks::Off);
    to.Assign(copy);
    to.Rewrite(IoChecks::Off);
    RecordsEntry buffer;
    while (!from.Eof(IoChecks::On)) {
        from.Read(&buffer, IoChecks::On);
        to.Write(&buffer, IoChecks::On);
    }
    to.Write(&entry, IoChecks::On);
    from.Close(IoChecks::Off);
    to.Close(IoChecks::Off);
    DeleteFileForce(table);
    if (!CopyFileKeepDate(copy, table)) PutRewriteCopyInPlace(copy, table);
}

void CreateWithEntry(const AnsiString& table, const RecordsEntry& entry) {
    RecordFile file(sizeof(RecordsEntry));
    file.Assign(table);
    if (file.Rewrite(IoChecks::Off)) file.Write(&entry, IoChecks::On);
    file.Close(IoChecks::Off);
}

}  // namespace

AnsiString RecordsFile() { return UserFolder + RangeText + "record.config"; }

AnsiString RecordsNewFile() { return UserFolder + RangeText + "record.new"; }

int32_t TimePerPoint(int32_t seconds, int32_t score) {
    // The product wraps around as a 32-bit multiplication does.
    const auto product = static_cast<int32_t>(static_cast<uint32_t>(seconds) * 100u);
    return product / score;
}

AnsiString EndTimeText(const SYSTEMTIME& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%02u-%02u-%04u %02u:%02u:%02u", time.wDay, time.wMonth, time.wYear, time.wHour,
                  time.wMinute, time.wSecond);
    return text;
}

void AppendRecordsEntry(const RecordsEntry& entry) {
    const AnsiString table = RecordsFile();
    if (FileExists(table))
        RewriteWithEntry(table, entry);
    else
        CreateWithEntry(table, entry);
}

// The converted entries follow the entries of a current table of the same stem.
// The new table is written beside it first, so a failure loses no entry of
// either table and leaves the older table in place.
void ConvertOldRecords(const AnsiString& folder, const AnsiString& fileName) {
    AnsiString stem    = FileNameStem(fileName);
    AnsiString old     = folder + fileName;
    AnsiString current = folder + stem + ".config";
    AnsiString work    = folder + stem + ".converting";

    std::vector<RecordsEntry> entries;
    if (FileExists(current))
        ForEachWholeRecord<RecordsEntry>(current, [&](const RecordsEntry& entry) { entries.push_back(entry); });
    RecordsEntry buffer{};
    ForEachWholeRecord<OldRecordsEntry>(old, [&](const OldRecordsEntry& oldEntry) {
        CopyOldEntry(oldEntry, buffer);
        entries.push_back(buffer);
    });

    RecordFile workFile(sizeof(RecordsEntry));
    workFile.Assign(work);
    try {
        workFile.Rewrite(IoChecks::On);
        WriteEntries(workFile, entries);
        workFile.Close(IoChecks::On);
        ReplaceFile(work, current);
    } catch (...) {
        workFile.Close(IoChecks::Off);
        DeleteFileForce(work);
        throw;
    }
    if (FileExists(current)) DeleteFileForce(old);
}
