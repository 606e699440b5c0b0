// Typed record files with the platform's I/O errors: each operation either
// raises EInOutError or, with the checks off, reports failure by its result.
// The error codes are Windows' own (2 file not found, 5 access denied, ...),
// 38 for a record read short at the end, 101 for a short write and 103 for a
// file that is not open.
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
    // Opens the file for reading and writing, created when missing, its bytes
    // kept, and shares it with no one: it fails while anyone else has it open.
    bool OpenAlone(IoChecks checks);
    // Creates a new file, shared with no one; fails when the name exists, so
    // no file that has other names is ever written over.
    bool CreateNew(IoChecks checks);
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

// Whether waiting can clear a failure with this Windows error on these files:
// a sharing or lock violation, or access denied (or a name that exists) while
// another program holds one of the files or one of them is being deleted. A
// folder in a file's place, a read-only file and missing rights cannot clear.
bool FileBusy(int error, std::initializer_list<AnsiString> files);

// Runs the attempt until it succeeds, fails in a way that waiting cannot
// clear (FileBusy on the files named), or FileWaitMs have passed. The last
// attempt's result; on failure GetLastError gives its error.
bool RetryWhileFileBusy(std::initializer_list<AnsiString> files, const std::function<bool()>& attempt);

// A lock that other processes and machines sharing the folder honour: the
// lock file, created when missing, held open without sharing. Waits while
// another holds it, up to FileWaitMs.
class FileLock {
public:
    explicit FileLock(const AnsiString& path);
    ~FileLock();
    FileLock(const FileLock&)            = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const;
    // The Windows error of the last attempt when the lock is not held.
    int Error() const { return error_; }

private:
    void* handle_;
    int error_ = 0;
};

// Gives the file the name "to" in one step, replacing a file of that name,
// written through; waits while another program holds either. 0 or the Windows error.
int MoveFileOver(const AnsiString& from, const AnsiString& to);
// Deletes the file, waiting while another program holds it. 0, also when there
// is none, or the Windows error.
int DeleteFileWaiting(const AnsiString& path);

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
