#include "vcl/files.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwchar>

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

// True when another program has the file open or the file is being deleted
// (on Windows such a file does not even give its attributes). A probe that
// asks to have the file alone is refused for sharing exactly while anyone
// holds it; a folder and a read-only file never wait.
bool InUse(const AnsiString& path) {
    const std::wstring wide = ToWide(path);
    const DWORD attributes  = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError() == ERROR_ACCESS_DENIED;
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return false;
    HANDLE probe = CreateFileW(wide.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(probe);
    return false;
}

}  // namespace

bool FileBusy(int error, std::initializer_list<AnsiString> files) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return true;
    return error == ERROR_ACCESS_DENIED && std::any_of(files.begin(), files.end(), InUse);
}

namespace {

[[noreturn]] void RaiseLastError() { throw EInOutError(LastWindowsError()); }

// What a writer changes in a file: whether it is there, its size and its last write.
struct FileState {
    bool exists                             = false;
    uint64_t size                           = 0;
    uint64_t lastWrite                      = 0;
    bool operator==(const FileState&) const = default;
};

std::vector<FileState> StatesOf(const std::vector<AnsiString>& paths) {
    std::vector<FileState> states;
    for (const AnsiString& path : paths) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        FileState state;
        if (GetFileAttributesExW(ToWide(path).c_str(), GetFileExInfoStandard, &data)) {
            state.exists = true;
            state.size   = ULARGE_INTEGER{{data.nFileSizeLow, data.nFileSizeHigh}}.QuadPart;
            state.lastWrite =
                ULARGE_INTEGER{{data.ftLastWriteTime.dwLowDateTime, data.ftLastWriteTime.dwHighDateTime}}.QuadPart;
        }
        states.push_back(state);
    }
    return states;
}

// Runs the attempt, which raises EInOutError when it fails, until it succeeds
// or fails in a way that waiting cannot clear (FileBusy on the files), and
// raises its last failure when the wait is over: FileWaitMs after the start or
// after the last change of a watched file.
void RetryWhileFileBusy(std::initializer_list<AnsiString> files, const std::function<void()>& attempt,
                        const std::vector<AnsiString>& watched = {}, FileWait wait = FileWait::Bounded) {
    std::vector<FileState> states = StatesOf(watched);
    ULONGLONG end                 = GetTickCount64() + FileWaitMs;
    for (;;) {
        try {
            attempt();
            return;
        } catch (const EInOutError& error) {
            if (wait == FileWait::None || !FileBusy(error.ErrorCode, files)) throw;
            if (std::vector<FileState> now = StatesOf(watched); now != states) {
                states = std::move(now);
                end    = GetTickCount64() + FileWaitMs;
            }
            if (GetTickCount64() >= end) throw;
        }
        Sleep(kRetryPauseMs);
    }
}

// EraseFile that reports nothing: a clean-up after a failure already told.
void EraseQuietly(const AnsiString& path) {
    try {
        EraseFile(path, FileWait::None);
    } catch (const EInOutError&) {
    }
}

}  // namespace

FileLock::FileLock(const AnsiString& path, std::initializer_list<AnsiString> written) : handle_(INVALID_HANDLE_VALUE) {
    const std::wstring widePath = ToWide(path);
    RetryWhileFileBusy(
        {path},
        [&] {
            handle_ = CreateFileW(widePath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handle_ == INVALID_HANDLE_VALUE) RaiseLastError();
        },
        written);
}

FileLock::~FileLock() { CloseHandle(handle_); }

// A file held by another program refuses the move of its own name with a
// sharing violation; the name replaced answers access denied, so it is the one probed.
void MoveFileOver(const AnsiString& from, const AnsiString& to) {
    const std::wstring source = ToWide(from), target = ToWide(to);
    RetryWhileFileBusy({to}, [&] {
        if (!MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            RaiseLastError();
    });
}

namespace {

// Files set aside by EraseFile are "~dl", eight hex digits and ".tmp".
constexpr char kAsidePattern[] = "~dl*.tmp";

bool IsAsideName(const AnsiString& name) {
    return name.size() == 15 && name.starts_with("~dl") && name.ends_with(".tmp") &&
           name.find_first_not_of("0123456789ABCDEF", 3) == 11;
}

// The folder part of a path, with its separator; empty for a bare name.
std::wstring FolderOf(const std::wstring& path) {
    const size_t end = path.find_last_of(L"\\/:");
    return end == std::wstring::npos ? std::wstring() : path.substr(0, end + 1);
}

// A name of the file's folder that no file had a moment ago.
std::wstring NameAside(const std::wstring& path) {
    static std::atomic<uint32_t> counter{0};
    const uint32_t unique = (GetCurrentProcessId() << 16) ^ GetTickCount() ^ (counter++ * 0x9E3779B1u);
    wchar_t name[16];
    swprintf(name, 16, L"~dl%08X.tmp", unique);
    return FolderOf(path) + name;
}

// Moves the file to a name aside, which frees its own name at once; that name.
std::wstring MoveAside(const std::wstring& path) {
    for (;;) {
        std::wstring aside = NameAside(path);
        if (MoveFileExW(path.c_str(), aside.c_str(), 0)) return aside;
        if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS) RaiseLastError();
    }
}

// Deletes the file moved aside, unless another program's RemoveErasedLeftovers
// did; one that cannot go is put back under its name.
void DeleteMovedAside(const std::wstring& aside, const std::wstring& path, DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(aside.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (DeleteFileW(aside.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) return;
    const int error = LastWindowsError();
    SetFileAttributesW(aside.c_str(), attributes);
    MoveFileExW(aside.c_str(), path.c_str(), 0);
    throw EInOutError(error);
}

void EraseOnce(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND) return;
        RaiseLastError();
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) throw EInOutError(ERROR_ACCESS_DENIED);
    DeleteMovedAside(MoveAside(path), path, attributes);
}

}  // namespace

void EraseFile(const AnsiString& path, FileWait wait) {
    const std::wstring wide = ToWide(path);
    RetryWhileFileBusy(
        {path}, [&] { EraseOnce(wide); }, {}, wait);
}

void RemoveErasedLeftovers(const AnsiString& folder) {
    for (const FolderEntry& entry : ListFolder(folder + kAsidePattern))
        if (!entry.folder && IsAsideName(entry.name)) EraseQuietly(folder + entry.name);
}

bool RecordFile::ResetWaiting(IoChecks checks) {
    try {
        RetryWhileFileBusy({path_}, [&] { Reset(IoChecks::On); });
    } catch (const EInOutError& error) {
        return Fail(error.ErrorCode, checks);
    }
    return true;
}

bool RecordFile::MakeNew(IoChecks checks) {
    try {
        EraseFile(path_);
    } catch (const EInOutError& error) {
        return Fail(error.ErrorCode, checks);
    }
    return Open(GENERIC_READ | GENERIC_WRITE, CREATE_NEW, 0, checks);
}

void FillNewFile(const AnsiString& path, size_t recordSize, const std::function<void(RecordFile&)>& fill) {
    RecordFile file(recordSize);
    file.Assign(path);
    file.MakeNew(IoChecks::On);
    try {
        fill(file);
        file.Flush(IoChecks::On);
        file.Close(IoChecks::On);
    } catch (...) {
        file.Close(IoChecks::Off);
        EraseQuietly(path);
        throw;
    }
}

void WriteFileCrashSafe(const AnsiString& target, const AnsiString& work, size_t recordSize,
                        const std::function<void(RecordFile&)>& fill) {
    FillNewFile(work, recordSize, fill);
    try {
        MoveFileOver(work, target);
    } catch (...) {
        EraseQuietly(work);
        throw;
    }
}

AnsiString NewTempFile(const AnsiString& folder, const AnsiString& prefix) {
    wchar_t path[MAX_PATH];
    if (!GetTempFileNameW(ToWide(folder).c_str(), ToWide(prefix).c_str(), 0, path)) RaiseLastError();
    return FromWide(path);
}
