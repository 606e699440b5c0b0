// Typed record files with the platform's I/O errors, and the file routines of
// the layer. Every failure is an EInOutError carrying the error code; only
// RecordFile's operations with their checks off give false instead, keeping
// the code in LastError. The codes are Windows' own (2 file not found, 5 access
// denied, ...), 38 for a record read short at the end, 101 for a short write
// and 103 for a file that is not open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "vcl/sysutils.h"

// The standing open mode of existing files: 0 read only, 2 read and write.
extern int FileOpenMode;

enum class IoChecks { On, Off };

// Error code of an operation on a file that is not open.
constexpr int kFileNotOpen = 103;

class RecordFile {
public:
    explicit RecordFile(size_t recordSize);
    ~RecordFile();  // closes the file, silently
    RecordFile(const RecordFile&)            = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    void Assign(const AnsiString& path);

    // Opens the existing file in FileOpenMode; others may read and write it
    // meanwhile, and may rename or delete it (a reader keeps what it opened).
    bool Reset(IoChecks checks);
    // Creates the file, or empties an existing one; always read and write.
    bool Rewrite(IoChecks checks);
    // Reset, waiting while another program holds the file so that it cannot
    // be opened (FileWaitMs).
    bool ResetWaiting(IoChecks checks);
    // Makes the file anew, shared with no one: an earlier file of that name is
    // erased (EraseFile), never written over, since it may have other names.
    bool MakeNew(IoChecks checks);
    // One whole record; a short read fails. Reads ahead in large blocks.
    bool Read(void* record, IoChecks checks);
    bool Write(const void* record, IoChecks checks);
    // Up to count records; done receives how many were moved.
    bool BlockRead(void* buffer, uint32_t count, uint32_t& done, IoChecks checks);
    bool BlockWrite(const void* buffer, uint32_t count, uint32_t& done, IoChecks checks);
    // Cuts the file off at the current position.
    bool Truncate(IoChecks checks);
    // Puts the written bytes on the disk (FlushFileBuffers).
    bool Flush(IoChecks checks);
    // The number of whole records in the file; 0 on an error with the checks off.
    uint64_t FileSize(IoChecks checks);
    // True at the end of the file; on an error (also a file not open) true with the checks off.
    bool Eof(IoChecks checks);
    bool Close(IoChecks checks);

    bool IsOpen() const;
    void* Handle() const { return handle_; }
    // Error code of the last operation, 0 when it succeeded.
    int LastError() const { return lastError_; }

private:
    bool Open(uint32_t access, uint32_t disposition, uint32_t share, IoChecks checks);
    size_t ReadAhead() const { return readAhead_.size() - readAt_; }
    bool FillReadAhead(IoChecks checks);
    // Puts the file's position back where the records read so far end.
    void DropReadAhead();
    uint32_t ByteCount(uint32_t count) const;
    bool Fail(int code, IoChecks checks);
    bool Succeed();

    size_t recordSize_;
    AnsiString path_;
    void* handle_;
    int lastError_ = 0;
    std::vector<char> readAhead_;  // bytes read from the file, not yet taken from readAt_ on
    size_t readAt_ = 0;
};

// Short text of the reason of a file error code, in the system's language.
AnsiString FileErrorText(int code);

// How long the file routines wait for a file that another program holds
// (5 s); tests set it short.
extern uint32_t FileWaitMs;

// Whether a routine waits for a file that another program holds: up to
// FileWaitMs, or not at all.
enum class FileWait { Bounded, None };

// Whether waiting can clear a failure with this Windows error on these files:
// a sharing or lock violation, or access denied while another program holds
// one of the files or one of them is being deleted. A folder in a file's
// place, a read-only file, an immutable one and missing rights cannot clear.
bool FileBusy(int error, std::initializer_list<AnsiString> files);

// A lock that other processes and machines sharing the folder honour: the
// lock file, created when missing, held open without sharing.
class FileLock {
public:
    // Waits while another holds the lock, for as long as the holders keep
    // changing the files they write (written) and FileWaitMs after the last
    // change: writers that take their turns are waited for, a holder that does
    // not let go is not.
    FileLock(const AnsiString& path, std::initializer_list<AnsiString> written);
    ~FileLock();
    FileLock(const FileLock&)            = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    void* handle_;
};

// Gives the file the name "to" in one step, replacing a file of that name,
// written through; waits while another program holds either.
void MoveFileOver(const AnsiString& from, const AnsiString& to);
// Deletes the file so that its name is free when this returns, also while
// another program holds the file sharing its deletion (its name would linger
// until that program lets go): the file is first moved to a name of its own in
// its folder ("~dl" + eight hex digits + ".tmp") and deleted there. A
// read-only file goes too. Nothing of that name is no failure; a folder is one.
void EraseFile(const AnsiString& path, FileWait wait = FileWait::Bounded);
// Deletes what EraseFile set aside in the folder (ending in a backslash) and a
// program ended before it could delete; files that another program holds go
// when it lets go.
void RemoveErasedLeftovers(const AnsiString& folder);

// Makes the file new (MakeNew), fills it, puts it on the disk and closes it;
// erases it when any of that fails.
void FillNewFile(const AnsiString& path, size_t recordSize, const std::function<void(RecordFile&)>& fill);
// Writes the target crash-safe: fills the work file (FillNewFile) and moves it
// over the target in one step, so readers and a crash see the earlier target
// or the new one whole. A work file that cannot take the target's place is erased.
void WriteFileCrashSafe(const AnsiString& target, const AnsiString& work, size_t recordSize,
                        const std::function<void(RecordFile&)>& fill);
// A new, empty file of a name no other file has, in the folder: the prefix,
// up to four hex digits and ".tmp". Only a folder short enough for any file
// name of up to 14 characters takes one.
AnsiString NewTempFile(const AnsiString& folder, const AnsiString& prefix);

// An entry of a folder listing; lastWrite counts 100 ns since 1601 (UTC).
struct FolderEntry {
    AnsiString name;
    bool folder;
    bool link;  // a reparse point, such as a folder link
    uint64_t lastWrite;
};
// The entries whose names fit the pattern (a folder and a name with
// wildcards, as the system reads them), in the order the file system gives them.
// A name that Windows-1251 cannot hold is left out: no text of the program names that entry.
std::vector<FolderEntry> ListFolder(const AnsiString& pattern);
// The time now, counted as FolderEntry's lastWrite.
uint64_t FileTimeNow();
// True when the file system takes the two names for one: letter case ignored.
bool SameFileName(const AnsiString& first, const AnsiString& second);

// True when a file (not a folder) of that name exists.
bool FileExists(const AnsiString& path);
// True when both names lead to one file (hard links of it, or one name in two forms).
bool SameFile(const AnsiString& first, const AnsiString& second);
struct _BY_HANDLE_FILE_INFORMATION;
// The rule of SameFile: the same volume and file index, where an index of 0
// tells nothing (some shares give it to every file).
bool SameFileIdentity(const _BY_HANDLE_FILE_INFORMATION& first, const _BY_HANDLE_FILE_INFORMATION& second);
// True when a folder of that name exists.
bool DirectoryExists(const AnsiString& path);
