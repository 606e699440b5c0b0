#include "vcl/files.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

int FileOpenMode = 2;

namespace {

constexpr int kReadPastEnd       = 38;
constexpr int kDiskFull          = 101;
constexpr DWORD kShareMode       = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr size_t kReadAheadBytes = 64 * 1024;
constexpr DWORD kRetryPauseMs    = 20;

int LastWindowsError() { return static_cast<int>(GetLastError()); }

}  // namespace

RecordFile::RecordFile(size_t recordSize) : recordSize_(recordSize), handle_(nullptr) {}

RecordFile::~RecordFile() {
    if (IsOpen()) CloseHandle(handle_);
}

void RecordFile::Assign(const AnsiString& path) { path_ = path; }

bool RecordFile::IsOpen() const { return handle_ != nullptr; }

bool RecordFile::Reset(IoChecks checks) {
    const DWORD access = FileOpenMode == 0 ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    return Open(access, OPEN_EXISTING, kShareMode, checks);
}

bool RecordFile::Rewrite(IoChecks checks) {
    return Open(GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS, kShareMode, checks);
}

bool RecordFile::OpenAlone(IoChecks checks) { return Open(GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, 0, checks); }

bool RecordFile::CreateNew(IoChecks checks) { return Open(GENERIC_READ | GENERIC_WRITE, CREATE_NEW, 0, checks); }

bool RecordFile::Open(uint32_t access, uint32_t disposition, uint32_t share, IoChecks checks) {
    // An open file is closed first, as the platform does.
    if (IsOpen()) CloseHandle(handle_);
    handle_ = nullptr;
    readAhead_.clear();
    readAt_ = 0;
    HANDLE handle =
        CreateFileW(ToWide(path_).c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return Fail(LastWindowsError(), checks);
    handle_ = handle;
    return Succeed();
}

bool RecordFile::Read(void* record, IoChecks checks) {
    if (ReadAhead() < recordSize_ && !FillReadAhead(checks)) return false;
    if (ReadAhead() < recordSize_) {
        readAhead_.clear();
        readAt_ = 0;
        return Fail(kReadPastEnd, checks);
    }
    std::memcpy(record, readAhead_.data() + readAt_, recordSize_);
    readAt_ += recordSize_;
    return Succeed();
}

// Keeps the bytes not taken yet and reads the next block after them.
bool RecordFile::FillReadAhead(IoChecks checks) {
    if (!IsOpen()) return Fail(kFileNotOpen, checks);
    readAhead_.erase(readAhead_.begin(), readAhead_.begin() + static_cast<ptrdiff_t>(readAt_));
    readAt_           = 0;
    const size_t kept = readAhead_.size();
    readAhead_.resize(kept + std::max(kReadAheadBytes, recordSize_));
    DWORD bytes = 0;
    const BOOL ok =
        ReadFile(handle_, readAhead_.data() + kept, static_cast<DWORD>(readAhead_.size() - kept), &bytes, nullptr);
    readAhead_.resize(kept + (ok ? bytes : 0));
    return ok ? true : Fail(LastWindowsError(), checks);
}

void RecordFile::DropReadAhead() {
    if (ReadAhead() > 0) {
        LARGE_INTEGER back;
        back.QuadPart = -static_cast<LONGLONG>(ReadAhead());
        SetFilePointerEx(handle_, back, nullptr, FILE_CURRENT);
    }
    readAhead_.clear();
    readAt_ = 0;
}

bool RecordFile::Write(const void* record, IoChecks checks) {
    uint32_t done = 0;
    return BlockWrite(record, 1, done, checks);
}

bool RecordFile::BlockRead(void* buffer, uint32_t count, uint32_t& done, IoChecks checks) {
    done = 0;
    if (!IsOpen()) return Fail(kFileNotOpen, checks);
    DropReadAhead();
    DWORD bytes = 0;
    if (!ReadFile(handle_, buffer, ByteCount(count), &bytes, nullptr)) return Fail(LastWindowsError(), checks);
    done = static_cast<uint32_t>(bytes / recordSize_);
    return Succeed();
}

bool RecordFile::BlockWrite(const void* buffer, uint32_t count, uint32_t& done, IoChecks checks) {
    done = 0;
    if (!IsOpen()) return Fail(kFileNotOpen, checks);
    DropReadAhead();
    DWORD bytes           = 0;
    const uint32_t wanted = ByteCount(count);
    if (!WriteFile(handle_, buffer, wanted, &bytes, nullptr)) return Fail(LastWindowsError(), checks);
    done = static_cast<uint32_t>(bytes / recordSize_);
    return bytes == wanted ? Succeed() : Fail(kDiskFull, checks);
}

bool RecordFile::Eof(IoChecks checks) {
    if (!IsOpen()) {
        Fail(kFileNotOpen, checks);
        return true;
    }
    if (ReadAhead() >= recordSize_) {  // a whole record is read already
        Succeed();
        return false;
    }
    LARGE_INTEGER size, position;
    const LARGE_INTEGER noMove{};
    if (!GetFileSizeEx(handle_, &size) || !SetFilePointerEx(handle_, noMove, &position, FILE_CURRENT)) {
        Fail(LastWindowsError(), checks);
        return true;
    }
    Succeed();
    // Only whole records count: a partial one at the end is never read.
    const LONGLONG taken = position.QuadPart - static_cast<LONGLONG>(ReadAhead());
    return taken / static_cast<LONGLONG>(recordSize_) >= size.QuadPart / static_cast<LONGLONG>(recordSize_);
}

uint64_t RecordFile::FileSize(IoChecks checks) {
    LARGE_INTEGER size{};
    if (!IsOpen()) {
        Fail(kFileNotOpen, checks);
    } else if (!GetFileSizeEx(handle_, &size)) {
        Fail(LastWindowsError(), checks);
    } else {
        Succeed();
    }
    return static_cast<uint64_t>(size.QuadPart) / recordSize_;
}

bool RecordFile::Truncate(IoChecks checks) {
    if (!IsOpen()) return Fail(kFileNotOpen, checks);
    DropReadAhead();
    return SetEndOfFile(handle_) ? Succeed() : Fail(LastWindowsError(), checks);
}

bool RecordFile::Flush(IoChecks checks) {
    if (!IsOpen()) return Fail(kFileNotOpen, checks);
    return FlushFileBuffers(handle_) ? Succeed() : Fail(LastWindowsError(), checks);
}

bool RecordFile::Close(IoChecks checks) {
    if (!IsOpen()) return Fail(kFileNotOpen, checks);
    const BOOL closed = CloseHandle(handle_);
    handle_           = nullptr;
    readAhead_.clear();
    readAt_ = 0;
    return closed ? Succeed() : Fail(LastWindowsError(), checks);
}

uint32_t RecordFile::ByteCount(uint32_t count) const { return static_cast<uint32_t>(count * recordSize_); }

bool RecordFile::Fail(int code, IoChecks checks) {
    lastError_ = code;
    if (checks == IoChecks::On) throw EInOutError(code);
    return false;
}

bool RecordFile::Succeed() {
    lastError_ = 0;
    return true;
}

AnsiString FileErrorText(int code) {
    if (code == kDiskFull) return "на диске нет места";
    if (code == kFileNotOpen) return "файл не открыт";
    const AnsiString message = SysErrorMessage(static_cast<uint32_t>(code));
    return message.empty() ? "ошибка " + IntToStr(code) : message;
}

uint32_t FileWaitMs = 5000;

namespace {

// True when another program has the file open or the file is being deleted.
// Opening it with the right to delete it, sharing everything, is refused for
// sharing, or succeeds on a file that is not read-only (the holder shares
// everything, or the file waits for its last holder to be deleted); on Windows
// a file being deleted does not even give its attributes. A folder or a file
// the user may not delete refuses the open with access denied.
bool InUse(const AnsiString& path) {
    const std::wstring wide = ToWide(path);
    HANDLE probe            = CreateFileW(wide.c_str(), DELETE, kShareMode, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION) return true;
        return error == ERROR_ACCESS_DENIED && GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES &&
               GetLastError() == ERROR_ACCESS_DENIED;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool readOnly =
        GetFileInformationByHandle(probe, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
    CloseHandle(probe);
    return !readOnly;
}

}  // namespace

bool FileBusy(int error, std::initializer_list<AnsiString> files) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return true;
    if (error != ERROR_ACCESS_DENIED && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return false;
    return std::any_of(files.begin(), files.end(), InUse);
}

bool RetryWhileFileBusy(std::initializer_list<AnsiString> files, const std::function<bool()>& attempt) {
    const ULONGLONG end = GetTickCount64() + FileWaitMs;
    for (;;) {
        if (attempt()) return true;
        const DWORD error = GetLastError();
        const bool wait   = GetTickCount64() < end && FileBusy(static_cast<int>(error), files);
        SetLastError(error);
        if (!wait) return false;
        Sleep(kRetryPauseMs);
    }
}

FileLock::FileLock(const AnsiString& path) : handle_(INVALID_HANDLE_VALUE) {
    const std::wstring widePath = ToWide(path);
    RetryWhileFileBusy({path}, [&] {
        handle_ = CreateFileW(widePath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        return handle_ != INVALID_HANDLE_VALUE;
    });
    if (!Held()) error_ = LastWindowsError();
}

FileLock::~FileLock() {
    if (Held()) CloseHandle(handle_);
}

bool FileLock::Held() const { return handle_ != INVALID_HANDLE_VALUE; }

// A file held by another program refuses the move of its own name with a
// sharing violation; the name replaced answers access denied, so it is the one probed.
int MoveFileOver(const AnsiString& from, const AnsiString& to) {
    const std::wstring source = ToWide(from), target = ToWide(to);
    const bool moved          = RetryWhileFileBusy({to}, [&] {
        return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    });
    return moved ? 0 : LastWindowsError();
}

// Nothing to delete is no failure. A read-only file loses the mark only when
// the delete is refused for it.
int DeleteFileWaiting(const AnsiString& path) {
    const std::wstring wide = ToWide(path);
    auto deleteOnce         = [&] {
        if (DeleteFileW(wide.c_str())) return true;
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return true;
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        const bool readOnly    = error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
                              (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) ==
                                  FILE_ATTRIBUTE_READONLY;
        if (!readOnly || !SetFileAttributesW(wide.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) {
            SetLastError(error);
            return false;
        }
        return DeleteFileW(wide.c_str()) != 0;
    };
    return RetryWhileFileBusy({path}, deleteOnce) ? 0 : LastWindowsError();
}
