// The records tables' files: appending an entry, the reset, and the conversion
// of older tables at start-up. Every writer of a table holds the table's lock
// file, and a table is replaced in one step, so readers see a whole table.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "trainer/Unit1.h"
#include "util/mysys.h"
#include "vcl/files.h"

namespace {

// A file beside the table "<stem>.config": "<stem>" + extension.
AnsiString BesideTable(const AnsiString& table, const char* extension) {
    return table.substr(0, table.rfind('.')) + extension;
}

int LastErrorOr(int fallback) {
    const DWORD error = GetLastError();
    return error ? static_cast<int>(error) : fallback;
}

[[noreturn]] void FailTable(const char* what, const AnsiString& table, int code) {
    throw ERecordsTableError("Не удалось " + AnsiString(what) + " таблицу рекордов " + table + ": " +
                             FileErrorText(code));
}

[[noreturn]] void FailWrite(const AnsiString& table, int code) { FailTable("записать", table, code); }

// The lock every writer of the table holds: "<stem>.lock" beside it.
class TableLock : public FileLock {
public:
    explicit TableLock(const AnsiString& table) : FileLock(BesideTable(table, ".lock"), kRecordsLockWaitMs) {}
};

// The whole entries of a file, read in one block; a partial entry at its end is dropped.
template <class Record>
std::vector<Record> ReadWholeRecords(const AnsiString& path) {
    RecordFile file(sizeof(Record));
    file.Assign(path);
    file.Reset(IoChecks::On);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Handle(), &size)) throw EInOutError(LastErrorOr(ERROR_READ_FAULT));
    const auto count = static_cast<size_t>(size.QuadPart / static_cast<LONGLONG>(sizeof(Record)));
    std::vector<Record> records;
    records.resize(count);
    uint32_t done = 0;
    if (!records.empty()) file.BlockRead(records.data(), static_cast<uint32_t>(records.size()), done, IoChecks::On);
    records.resize(done);
    file.Close(IoChecks::Off);
    return records;
}

// Opens the work file beside the table, kept when it exists, and shares it
// with no one: the file of an earlier table that a reader still holds is
// never written over (the writer waits for the reader).
void OpenWorkFile(RecordFile& work, const AnsiString& path) {
    work.Assign(path);
    if (!RetryWhileFileBusy(kRecordsLockWaitMs, [&] { return work.OpenAlone(IoChecks::Off); }))
        throw EInOutError(work.LastError());
}

void WriteRecords(const AnsiString& path, const std::vector<RecordsEntry>& entries) {
    RecordFile work(sizeof(RecordsEntry));
    OpenWorkFile(work, path);
    uint32_t done = 0;
    if (!entries.empty()) work.BlockWrite(entries.data(), static_cast<uint32_t>(entries.size()), done, IoChecks::On);
    work.Truncate(IoChecks::On);
    work.Close(IoChecks::On);
}

bool MoveFileOnce(const AnsiString& from, const AnsiString& to) {
    return MoveFileExW(ToWide(from).c_str(), ToWide(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

// Moves the work file over the table in one step; waits while a reader holds the table.
void ReplaceTable(const AnsiString& work, const AnsiString& table) {
    const std::wstring from = ToWide(work), to = ToWide(table);
    if (!RetryWhileFileBusy(kRecordsLockWaitMs, [&] {
            return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        }))
        throw EInOutError(LastErrorOr(ERROR_ACCESS_DENIED));
}

// The work file beside the table, made by the writer, takes the table's place in one step.
template <class MakeWork>
void ReplaceThroughWorkFile(const AnsiString& table, MakeWork makeWork) {
    const AnsiString work = BesideTable(table, ".tmp");
    try {
        makeWork(work);
        ReplaceTable(work, table);
    } catch (...) {
        DeleteFileForce(work);
        throw;
    }
}

void PutTable(const AnsiString& table, const std::vector<RecordsEntry>& entries) {
    ReplaceThroughWorkFile(table, [&](const AnsiString& work) { WriteRecords(work, entries); });
}

// Entries moved per block: a buffer that stays in the cache, few calls.
constexpr uint32_t kEntriesPerBlock = 1024;

// Streams the table's whole entries, then the new one, into every target; a
// partial entry at the table's end is dropped. No buffer of the whole table.
void CopyTableWithEntry(const AnsiString& table, const RecordsEntry& entry,
                        std::initializer_list<RecordFile*> targets) {
    RecordFile source(sizeof(RecordsEntry));
    source.Assign(table);
    source.Reset(IoChecks::On);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(source.Handle(), &size)) throw EInOutError(LastErrorOr(ERROR_READ_FAULT));
    auto left = static_cast<uint64_t>(size.QuadPart) / sizeof(RecordsEntry);
    std::vector<RecordsEntry> block(std::min<uint64_t>(left, kEntriesPerBlock));
    auto writeAll = [&](const RecordsEntry* entries, uint32_t count) {
        uint32_t done = 0;
        for (RecordFile* target : targets) target->BlockWrite(entries, count, done, IoChecks::On);
    };
    while (left > 0) {
        const auto wanted = static_cast<uint32_t>(std::min<uint64_t>(left, kEntriesPerBlock));
        uint32_t done     = 0;
        source.BlockRead(block.data(), wanted, done, IoChecks::On);
        if (done == 0) break;  // cut short meanwhile
        writeAll(block.data(), done);
        left -= done;
    }
    source.Close(IoChecks::Off);
    writeAll(&entry, 1);
}

// Where the folder knows no second names of a file: the rewrite copy,
// overwritten in place, and a new work file get the table's entries and the
// new one in one pass; the work file takes the copy's date and then the
// table's place.
void RewriteThroughCopy(const AnsiString& table, const RecordsEntry& entry) {
    RecordFile copy(sizeof(RecordsEntry));
    copy.Assign(BesideTable(table, ".new"));
    if (!copy.Reset(IoChecks::Off)) copy.Rewrite(IoChecks::On);
    ReplaceThroughWorkFile(table, [&](const AnsiString& workPath) {
        RecordFile work(sizeof(RecordsEntry));
        OpenWorkFile(work, workPath);
        CopyTableWithEntry(table, entry, {&copy, &work});
        copy.Truncate(IoChecks::On);
        copy.Close(IoChecks::On);
        copy.Reset(IoChecks::On);  // reopened, so the date is the one the closed file keeps
        work.Truncate(IoChecks::On);
        CopyLastWriteTime(copy, work);
        work.Close(IoChecks::On);
    });
    copy.Close(IoChecks::Off);
}

bool LinkFile(const AnsiString& existing, const AnsiString& link) {
    return RecordsCopyMayBeLinked && CreateHardLinkW(ToWide(link).c_str(), ToWide(existing).c_str(), nullptr) != 0;
}

// Makes the rewrite copy a second name of the table's file, so that it holds
// the same bytes by itself. A copy of its own (left by a copy through it or
// by a step cut short) becomes the spare when there is none, or goes. False,
// with the copy as it was, where the folder knows no second names.
bool LinkRewriteCopy(const AnsiString& table, const AnsiString& copy, const AnsiString& spare) {
    if (SameFile(copy, table)) return true;
    const bool keptAsSpare = FileExists(copy) && !FileExists(spare) && MoveFileOnce(copy, spare);
    if (!keptAsSpare) DeleteFileForce(copy);
    if (LinkFile(table, copy)) return true;
    if (keptAsSpare) MoveFileOnce(spare, copy);
    return false;
}

// The spare, the file of an earlier table, is overwritten in place with the
// table's entries and the new one, in the file-date form (even seconds), and
// takes the table's place in one step; the table's old file lives on under
// the copy's name and becomes the next spare, and the copy is made a second
// name of the new table. Nothing is freed and nothing allocated but the tail.
void RewriteThroughSpare(const AnsiString& table, const RecordsEntry& entry, const AnsiString& copy,
                         const AnsiString& spare) {
    if (SameFile(spare, table)) DeleteFileForce(spare);  // never written over in place
    RecordFile work(sizeof(RecordsEntry));
    OpenWorkFile(work, spare);
    CopyTableWithEntry(table, entry, {&work});
    work.Truncate(IoChecks::On);
    CopyLastWriteTime(work, work);
    work.Close(IoChecks::On);
    ReplaceTable(spare, table);
    if (!MoveFileOnce(copy, spare)) DeleteFileForce(copy);
    if (!LinkFile(table, copy)) throw EInOutError(LastErrorOr(ERROR_ACCESS_DENIED));
}

void RewriteWithEntry(const AnsiString& table, const RecordsEntry& entry) {
    const AnsiString copy = BesideTable(table, ".new"), spare = BesideTable(table, ".tmp");
    if (LinkRewriteCopy(table, copy, spare))
        RewriteThroughSpare(table, entry, copy, spare);
    else
        RewriteThroughCopy(table, entry);
}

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

std::vector<RecordsEntry> ConvertedEntries(const AnsiString& old) {
    std::vector<RecordsEntry> entries;
    RecordsEntry buffer{};
    ForEachWholeRecord<OldRecordsEntry>(old, [&](const OldRecordsEntry& oldEntry) {
        CopyOldEntry(oldEntry, buffer);
        entries.push_back(buffer);
    });
    return entries;
}

}  // namespace

bool RecordsCopyMayBeLinked = true;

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
    const TableLock lock(table);
    if (!lock.Held()) FailWrite(table, lock.Error());
    try {
        if (FileExists(table))
            RewriteWithEntry(table, entry);
        else
            PutTable(table, {entry});
    } catch (const EInOutError& error) {
        FailWrite(table, error.ErrorCode);
    }
}

void ResetRecordsTable() {
    const AnsiString table = RecordsFile();
    const TableLock lock(table);
    if (!lock.Held()) FailTable("удалить", table, lock.Error());
    DeleteFileForce(table);
    const int error = LastErrorOr(ERROR_ACCESS_DENIED);
    if (FileExists(table)) FailTable("удалить", table, error);
}

// The older table is read first (one that cannot be opened fails at its first
// end test), then moved out of the "*.conf" pattern before the merge: once the
// merged table stands, the older entries cannot be merged a second time, even
// when their file cannot be deleted. A failed merge moves it back.
void ConvertOldRecords(const AnsiString& folder, const AnsiString& fileName) {
    const AnsiString stem    = FileNameStem(fileName);
    const AnsiString old     = folder + fileName;
    const AnsiString current = folder + stem + ".config";
    const AnsiString merging = folder + stem + ".merging";

    const TableLock lock(current);
    if (!lock.Held()) throw EInOutError(lock.Error());
    if (!FileExists(old)) return;  // converted meanwhile by another trainer
    const std::vector<RecordsEntry> converted = ConvertedEntries(old);
    std::vector<RecordsEntry> entries;
    if (FileExists(current)) entries = ReadWholeRecords<RecordsEntry>(current);
    entries.insert(entries.end(), converted.begin(), converted.end());

    if (!MoveFileOnce(old, merging)) throw EInOutError(LastErrorOr(ERROR_ACCESS_DENIED));
    try {
        PutTable(current, entries);
    } catch (...) {
        MoveFileOnce(merging, old);
        throw;
    }
    DeleteFileForce(merging);
}
