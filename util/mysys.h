// Folders, files and the sound device.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/files.h"
#include "vcl/sysutils.h"

// The folder of the running program's file, with one trailing backslash.
extern AnsiString ProgramFolder;

// The block size of CopyFileKeepDate.
constexpr uint32_t kCopyBufferSize = 32000;

void InitProgramFolder();

// "C:\Data\\" gives "C:\Data"; backslashes only give the empty text.
AnsiString StripTrailingBackslashes(const AnsiString& text);
// Exactly one backslash at the end; the empty text stays empty.
AnsiString WithTrailingBackslash(const AnsiString& text);

// Creates every missing folder along the path; true when the whole path exists.
bool ForceFolderPath(const AnsiString& path);

// Appends the full path of every file of the folder whose name fits the mask
// ("*.*" takes every file), descending into subfolders when recurse is set.
// Leaves the process's current directory at the folder.
void FindFilesByMask(const AnsiString& mask, const AnsiString& folder, bool recurse, std::vector<AnsiString>& list);

// The file name without folder and extension.
AnsiString FileNameStem(const AnsiString& path);

// Deletes the file whatever its attributes; reports nothing.
void DeleteFileForce(const AnsiString& file);

// Copies the source over the target in blocks and gives the target the
// source's last-write time (to the even second); true on success.
bool CopyFileKeepDate(const AnsiString& source, const AnsiString& target);

void SetFileModeReadOnly();
void SetFileModeReadWrite();

// True when the computer has at least one wave output device.
bool SoundDevicePresent();
