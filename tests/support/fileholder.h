// Files held open by "another program" while the code under test works.
#pragma once

#include <windows.h>

#include <memory>
#include <thread>

#include "vcl/sysutils.h"

// Holds an existing file open for reading with the given sharing until it is
// released or goes, as a reader, a backup tool or another trainer would.
class HeldFile {
public:
    HeldFile(const AnsiString& path, DWORD share);
    ~HeldFile();
    HeldFile(const HeldFile&)            = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool Holds() const { return handle_ != INVALID_HANDLE_VALUE; }
    void Release();
    // Lets go from a thread of its own after ms, while the test's thread waits on the file.
    void ReleaseAfter(DWORD ms);

private:
    HANDLE handle_;
    std::thread releaser_;
};

// A file marked read-only. Wine run as root ignores the mark, so the file is
// also held open letting others only read it: opening it for writing fails,
// as the mark makes it fail on Windows.
class ReadOnlyFile : public HeldFile {
public:
    explicit ReadOnlyFile(const AnsiString& path);
};

// A file that can be neither renamed nor deleted, as some files on shares are:
// the file system's immutable mark (chattr +i, which needs root). The mark
// goes again with the object, however the test ends. Wine's DeleteFileW
// reports success for such a file and leaves its name.
class ImmutableFile {
public:
    explicit ImmutableFile(const AnsiString& path);
    ~ImmutableFile();
    ImmutableFile(const ImmutableFile&)            = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;

    // True when the mark took: the file refuses to be opened for writing.
    bool Marked() const;

private:
    AnsiString path_;
};

// Keep the file from going for as long as the result lives, for tables of
// cases: held by another program with the given sharing, or marked immutable.
// One that does not take fails the test.
std::shared_ptr<void> KeptHeld(const AnsiString& path, DWORD share);
std::shared_ptr<void> KeptImmutable(const AnsiString& path);

// Makes the file look last written that many seconds ago.
void SetLastWriteAgo(const AnsiString& path, unsigned seconds);
