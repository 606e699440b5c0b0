// The records tables' files: appending an entry, the reset, and the conversion
// of older tables at start-up.
//
// The files beside a table "<stem>.config" (the stem is the range text and "record"):
//   <stem>.config   the table. Only ever replaced in one step, so readers see a whole table.
//   <stem>.new      the rewrite copy: the table's bytes as the last append left them. A
//                   file of its own, made anew at each append and never written over.
//   <stem>.lock     held open without sharing by whoever writes the table; stays, empty.
//   <stem>.tmp      the work file a writer fills, flushes and moves over the table. Gone
//                   after every write; one found under the lock is a killed writer's
//                   leftover and is erased, never moved.
//   <stem>.merged   the merged table of a conversion, filled and flushed before its commit.
//   <stem>.merging  an older table "<stem>.conf" whose merge is committed. Every writer
//                   first moves "<stem>.merged" over the table, when it is still there,
//                   and then erases "<stem>.merging"; a ".merged" without it is erased.
// After an append the folder holds the table, its rewrite copy and the lock file only.
#include "trainer/Unit1Records.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "trainer/Unit1State.h"
#include "util/mysys.h"
#include "vcl/files.h"

namespace {

// A file beside the table "<stem>.config": "<stem>" + extension.
AnsiString BesideTable(const AnsiString& table, const char* extension) {
    return table.substr(0, table.rfind('.')) + extension;
}

AnsiString WorkFile(const AnsiString& table) { return BesideTable(table, ".tmp"); }
AnsiString MergedFile(const AnsiString& table) { return BesideTable(table, ".merged"); }
AnsiString MergingFile(const AnsiString& table) { return BesideTable(table, ".merging"); }

[[noreturn]] void FailTable(const char* what, const AnsiString& table, int code) {
    throw ERecordsTableError("Не удалось " + AnsiString(what) + " таблицу рекордов " + table + ": " +
                             FileErrorText(code));
}

// Completes a merge that a killed converter committed; erases what killed
// writers left otherwise, also the files they were erasing. A file that does
// not go stops the writer.
void FinishInterruptedWrite(const AnsiString& table) {
    const AnsiString merging = MergingFile(table), merged = MergedFile(table);
    if (FileExists(merging)) {
        if (FileExists(merged)) MoveFileOver(merged, table);
        EraseFile(merging);
    }
    EraseFile(merged);
    EraseFile(WorkFile(table));
    RemoveErasedLeftovers(FolderPart(table));
}

// Runs the write under the table's lock "<stem>.lock", after what a killed
// writer left is put right; throws EInOutError.
template <class Write>
void UnderTableLock(const AnsiString& table, Write write) {
    const FileLock lock(BesideTable(table, ".lock"), {table, WorkFile(table), MergedFile(table)});
    FinishInterruptedWrite(table);
    write();
}

// UnderTableLock that tells a failure as the table not written or not deleted (what).
template <class Write>
void ChangeTable(const AnsiString& table, const char* what, Write write) {
    try {
        UnderTableLock(table, write);
    } catch (const EInOutError& error) {
        FailTable(what, table, error.ErrorCode);
    }
}

// The whole records of a file, read in one block; a partial record at its end
// is dropped. A file that cannot be opened, also after waiting for another
// program that holds it, fails as a file that is not open.
template <class Record>
std::vector<Record> ReadWholeRecords(const AnsiString& path) {
    RecordFile file(sizeof(Record));
    file.Assign(path);
    file.ResetWaiting(IoChecks::Off);
    std::vector<Record> records(static_cast<size_t>(file.FileSize(IoChecks::On)));
    uint32_t done = 0;
    if (!records.empty()) file.BlockRead(records.data(), static_cast<uint32_t>(records.size()), done, IoChecks::On);
    records.resize(done);
    file.Close(IoChecks::Off);
    return records;
}

void WriteEntries(RecordFile& file, const RecordsEntry* entries, size_t count) {
    uint32_t done = 0;
    if (count > 0) file.BlockWrite(entries, static_cast<uint32_t>(count), done, IoChecks::On);
}

// The rewrite copy "<stem>.new", made anew beside the work file. Its first
// failure drops it: a partial copy is deleted and the error kept.
class RewriteCopy {
public:
    explicit RewriteCopy(const AnsiString& path) : path_(path), file_(sizeof(RecordsEntry)) {
        file_.Assign(path);
        if (!file_.MakeNew(IoChecks::Off)) error_ = file_.LastError();
    }

    void Write(const RecordsEntry* entries, uint32_t count) {
        uint32_t done = 0;
        if (error_ == 0 && !file_.BlockWrite(entries, count, done, IoChecks::Off)) Drop(file_.LastError());
    }

    // Closes the copy and gives the work file the copy's date, in the
    // file-date form (even seconds); without a copy, its own date in that form.
    void Finish(RecordFile& work) {
        if (error_ == 0 && !file_.Close(IoChecks::Off)) Drop(file_.LastError());
        // Reopened, so the date is the one the closed file keeps.
        const bool dated = error_ == 0 && file_.Reset(IoChecks::Off);
        CopyLastWriteTime(dated ? file_ : work, work);
        file_.Close(IoChecks::Off);
    }

    // The Windows error that kept the copy from being written; 0 when it was.
    int Error() const { return error_; }

private:
    void Drop(int error) {
        error_ = error;
        file_.Close(IoChecks::Off);
        DeleteFileForce(path_);
    }

    AnsiString path_;
    RecordFile file_;
    int error_ = 0;
};

// Entries moved per block: a buffer that stays in the cache, few calls.
constexpr uint32_t kEntriesPerBlock = 1024;

// Streams the open table's whole entries, then the new one, into the work
// file and the copy in one pass; a partial entry at the table's end is
// dropped. No buffer of the whole table.
void CopyTableWithEntry(RecordFile& source, const RecordsEntry& entry, RecordFile& work, RewriteCopy& copy) {
    uint64_t left = source.FileSize(IoChecks::On);
    std::vector<RecordsEntry> block(std::min<uint64_t>(left, kEntriesPerBlock));
    auto writeBoth = [&](const RecordsEntry* entries, uint32_t count) {
        WriteEntries(work, entries, count);
        copy.Write(entries, count);
    };
    while (left > 0) {
        const auto wanted = static_cast<uint32_t>(std::min<uint64_t>(left, kEntriesPerBlock));
        uint32_t done     = 0;
        source.BlockRead(block.data(), wanted, done, IoChecks::On);
        if (done == 0) break;  // cut short meanwhile
        writeBoth(block.data(), done);
        left -= done;
    }
    writeBoth(&entry, 1);
}

// The table's entries and the new one go to the rewrite copy and the work
// file, which then takes the table's place; the copy's error, 0 when written.
// A table that cannot be opened, also after waiting for another program that
// holds it, fails before the copy is touched.
int RewriteWithEntry(const AnsiString& table, const RecordsEntry& entry) {
    RecordFile source(sizeof(RecordsEntry));
    source.Assign(table);
    source.ResetWaiting(IoChecks::On);
    RewriteCopy copy(BesideTable(table, ".new"));
    WriteFileCrashSafe(table, WorkFile(table), sizeof(RecordsEntry), [&](RecordFile& work) {
        CopyTableWithEntry(source, entry, work, copy);
        copy.Finish(work);
        source.Close(IoChecks::Off);  // before the table is replaced
    });
    return copy.Error();
}

void PutTable(const AnsiString& table, const std::vector<RecordsEntry>& entries) {
    WriteFileCrashSafe(table, WorkFile(table), sizeof(RecordsEntry),
                       [&](RecordFile& file) { WriteEntries(file, entries.data(), entries.size()); });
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
    for (const OldRecordsEntry& oldEntry : ReadWholeRecords<OldRecordsEntry>(old)) {
        CopyOldEntry(oldEntry, buffer);
        entries.push_back(buffer);
    }
    return entries;
}

// The merged table is written to "<stem>.merged" first; renaming the older
// table to "<stem>.merging" commits it, so a conversion cut short before that
// leaves the older table where it was, and one cut short after it is finished
// by the next writer. Either way the older entries are merged exactly once.
void MergeOldTable(const AnsiString& old, const AnsiString& current) {
    const std::vector<RecordsEntry> converted = ConvertedEntries(old);
    std::vector<RecordsEntry> entries;
    if (FileExists(current)) entries = ReadWholeRecords<RecordsEntry>(current);
    entries.insert(entries.end(), converted.begin(), converted.end());
    const AnsiString merged = MergedFile(current);
    FillNewFile(merged, sizeof(RecordsEntry),
                [&](RecordFile& file) { WriteEntries(file, entries.data(), entries.size()); });
    try {
        MoveFileOver(old, MergingFile(current));
    } catch (const EInOutError&) {
        DeleteFileForce(merged);
        throw;
    }
    FinishInterruptedWrite(current);
}

}  // namespace

AnsiString RecordsFile() { return UserFolder + RangeText + "record.config"; }

AnsiString RecordsNewFile() { return UserFolder + RangeText + "record.new"; }

int32_t TimePerPoint(int32_t seconds, int32_t score) {
    // The product wraps around as a 32-bit multiplication does.
    const auto product = static_cast<int32_t>(static_cast<uint32_t>(seconds) * 100u);
    return product / score;
}

AnsiString EndTimeText(const TClockTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%02u-%02u-%04u %02u:%02u:%02u", time.Day, time.Month, time.Year, time.Hour,
                  time.Minute, time.Second);
    return text;
}

void AppendRecordsEntry(const RecordsEntry& entry) {
    const AnsiString table = RecordsFile();
    int copyError          = 0;
    ChangeTable(table, "записать", [&] {
        if (FileExists(table))
            copyError = RewriteWithEntry(table, entry);
        else
            PutTable(table, {entry});
    });
    if (copyError != 0)
        throw ERecordsTableError("Запись внесена в таблицу рекордов, но не удалось записать её копию " +
                                 RecordsNewFile() + ": " + FileErrorText(copyError));
}

// A merge left committed is finished first, so its entries go with the table.
void ResetRecordsTable() {
    const AnsiString table = RecordsFile();
    ChangeTable(table, "удалить", [&] { EraseFile(table); });
}

void ConvertOldRecords(const AnsiString& folder, const AnsiString& fileName) {
    const AnsiString stem    = FileNameStem(fileName);
    const AnsiString old     = folder + fileName;
    const AnsiString current = folder + stem + ".config";
    UnderTableLock(current, [&] {
        if (FileExists(old) || DirectoryExists(old)) MergeOldTable(old, current);  // else converted meanwhile
    });
}

void ConvertOldTables() {
    // Merges committed by a trainer that was ended before it could finish them,
    // first, so that a failed conversion leaves none of them behind.
    for (const FolderEntry& merging : ListFolder(UserFolder + "*.merging"))
        UnderTableLock(UserFolder + FileNameStem(merging.name) + ".config", [] {});
    for (const FolderEntry& old : ListFolder(UserFolder + "*.conf")) ConvertOldRecords(UserFolder, old.name);
}
