#include "vcl/files.h"

#include <windows.h>

int FileOpenMode = 2;

namespace {

constexpr int kReadPastEnd = 38;
constexpr int kDiskFull    = 101;
constexpr DWORD kShareMode = FILE_SHARE_READ | FILE_SHARE_WRITE;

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
    return Open(access, OPEN_EXISTING, checks);
}

bool RecordFile::Rewrite(IoChecks checks) { return Open(GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS, checks); }

bool RecordFile::Open(uint32_t access, uint32_t disposition, IoChecks checks) {
    // An open file is closed first, as the platform does.
    if (IsOpen()) CloseHandle(handle_);
    handle_ = nullptr;
    HANDLE handle =
        CreateFileW(ToWide(path_).c_str(), access, kShareMode, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return Fail(LastWindowsError(), checks);
    handle_ = handle;
    return Succeed();
}

bool RecordFile::Read(void* record, IoChecks checks) {
    uint32_t done = 0;
    if (!BlockRead(record, 1, done, checks)) return false;
    return done == 1 ? Succeed() : Fail(kReadPastEnd, checks);
}

bool RecordFile::Write(const void* record, IoChecks checks) {
    uint32_t done = 0;
    return BlockWrite(record, 1, done, checks);
}

bool RecordFile::BlockRead(void* buffer, uint32_t count, uint32_t& done, IoChecks checks) {
    done = 0;
    if (!IsOpen()) return Fail(kFileNotOpen, checks);
    DWORD bytes = 0;
    if (!ReadFile(handle_, buffer, ByteCount(count), &bytes, nullptr)) return Fail(LastWindowsError(), checks);
    done = static_cast<uint32_t>(bytes / recordSize_);
    return Succeed();
}

bool RecordFile::BlockWrite(const void* buffer, uint32_t count, uint32_t& done, IoChecks checks) {
    done = 0;
    if (!IsOpen()) return Fail(kFileNotOpen, checks);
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
    LARGE_INTEGER size, position;
    const LARGE_INTEGER noMove{};
    if (!GetFileSizeEx(handle_, &size) || !SetFilePointerEx(handle_, noMove, &position, FILE_CURRENT)) {
        Fail(LastWindowsError(), checks);
        return true;
    }
    Succeed();
    // Only whole records count: a partial one at the end is never read.
    return position.QuadPart / recordSize_ >= size.QuadPart / recordSize_;
}

bool RecordFile::Close(IoChecks checks) {
    if (!IsOpen()) return Fail(kFileNotOpen, checks);
    const BOOL closed = CloseHandle(handle_);
    handle_           = nullptr;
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
