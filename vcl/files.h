// Typed record files with the platform's I/O errors: each operation either
// raises EInOutError or, with the checks off, reports failure by its result.
// The error codes are Windows' own (2 file not found, 5 access denied, ...),
// 38 for a record read short at the end, 101 for a short write and 103 for a
// file that is not open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
    // One whole record; a short read fails. Reads ahead in large blocks.
    bool Read(void* record, IoChecks checks);
    bool Write(const void* record, IoChecks checks);
    // Up to count records; done receives how many were moved.
    bool BlockRead(void* buffer, uint32_t count, uint32_t& done, IoChecks checks);
    bool BlockWrite(const void* buffer, uint32_t count, uint32_t& done, IoChecks checks);
    // Cuts the file off at the current position.
    bool Truncate(IoChecks checks);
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

// A lock that other processes and machines sharing the folder honour: the
// lock file, created when missing, held open without sharing. Waits up to
// waitMs while another holds it.
class FileLock {
public:
    FileLock(const AnsiString& path, uint32_t waitMs);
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

// Runs the attempt until it succeeds, fails otherwise than by another
// process holding the file, or waitMs have passed; the last attempt's result.
bool RetryWhileFileBusy(uint32_t waitMs, const std::function<bool()>& attempt);

// True when a file (not a folder) of that name exists.
bool FileExists(const AnsiString& path);
// True when both names lead to one file (hard links of it, or one name twice).
bool SameFile(const AnsiString& first, const AnsiString& second);
// True when a folder of that name exists.
bool DirectoryExists(const AnsiString& path);
