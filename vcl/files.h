// Typed record files with the platform's I/O errors: each operation either
// raises EInOutError or, with the checks off, reports failure by its result.
// The error codes are Windows' own (2 file not found, 5 access denied, ...),
// 38 for a record read short at the end, 101 for a short write and 103 for a
// file that is not open.
#pragma once

#include <cstddef>
#include <cstdint>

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

    // Opens the existing file in FileOpenMode; others may read and write it meanwhile.
    bool Reset(IoChecks checks);
    // Creates the file, or empties an existing one; always read and write.
    bool Rewrite(IoChecks checks);
    // One whole record; a short read fails.
    bool Read(void* record, IoChecks checks);
    bool Write(const void* record, IoChecks checks);
    // Up to count records; done receives how many were moved.
    bool BlockRead(void* buffer, uint32_t count, uint32_t& done, IoChecks checks);
    bool BlockWrite(const void* buffer, uint32_t count, uint32_t& done, IoChecks checks);
    // True at the end of the file; on an error (also a file not open) true with the checks off.
    bool Eof(IoChecks checks);
    bool Close(IoChecks checks);

    bool IsOpen() const;
    void* Handle() const { return handle_; }
    // Error code of the last operation, 0 when it succeeded.
    int LastError() const { return lastError_; }

private:
    bool Open(uint32_t access, uint32_t disposition, IoChecks checks);
    uint32_t ByteCount(uint32_t count) const;
    bool Fail(int code, IoChecks checks);
    bool Succeed();

    size_t recordSize_;
    AnsiString path_;
    void* handle_;
    int lastError_ = 0;
};

// True when a file (not a folder) of that name exists.
bool FileExists(const AnsiString& path);
// True when a folder of that name exists.
bool DirectoryExists(const AnsiString& path);
