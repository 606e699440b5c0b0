// Folders, files and the sound device (mysys.cpp, which shows no window);
// the program's folder and the shell services (mysysshell.cpp).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "vcl/files.h"
#include "vcl/sysutils.h"

// The folder of the running program's file, with one trailing backslash.
extern AnsiString ProgramFolder;

// The block size of CopyFileKeepDate.
constexpr uint32_t kCopyBufferSize = 32000;

// Sets ProgramFolder. A program whose path Windows-1251 cannot hold (every
// name the program makes from its folder would name another file) says so with
// HaltOnUnusablePath.
void InitProgramFolder();

// The message for a path that Windows-1251 cannot hold as it is.
AnsiString UnusablePathMessage(const std::wstring& path);
// Shows UnusablePathMessage and ends the program at once with exit code 0.
[[noreturn]] void HaltOnUnusablePath(const std::wstring& path);

// The path up to and including its last backslash; empty when it has none.
AnsiString FolderPart(const AnsiString& path);

// "C:\Data\\" gives "C:\Data"; backslashes only give the empty text.
AnsiString StripTrailingBackslashes(const AnsiString& text);
// Exactly one backslash at the end; the empty text stays empty.
AnsiString WithTrailingBackslash(const AnsiString& text);

// The path as a full path, "." and ".." resolved; a relative one is taken from
// the base folder, never from the current directory: from "C:\Prog\", "rel"
// gives "C:\Prog\rel", "\rel" gives "C:\rel" and "D:rel" gives "D:\rel". The
// empty path gives the base.
AnsiString ExpandPath(const AnsiString& path, const AnsiString& base);

// Creates every missing folder along the path; true when the whole path exists.
bool ForceFolderPath(const AnsiString& path);

// Appends the full path of every file of the folder whose name fits the mask
// ("*.*" takes every file), descending into subfolders when recurse is set.
// Leaves the process's current directory at the folder; a relative folder is
// taken against the current directory on entry.
void FindFilesByMask(const AnsiString& mask, const AnsiString& folder, bool recurse, std::vector<AnsiString>& list);

// The file name without folder and extension.
AnsiString FileNameStem(const AnsiString& path);

// Deletes the file whatever its attributes (EraseFile, without waiting); reports
// nothing. Unless the deletion failed the name is gone afterwards, also while
// another program holds the file sharing its deletion.
void DeleteFileForce(const AnsiString& file);

// Copies the source over the target in blocks and gives the target the
// source's last-write time (to the even second); true on success.
bool CopyFileKeepDate(const AnsiString& source, const AnsiString& target);

// Gives the open target the open source's last-write time, to the even second
// of the file-date form, as CopyFileKeepDate does; a date that cannot be read
// or set is left as it is.
void CopyLastWriteTime(const RecordFile& source, const RecordFile& target);

void SetFileModeReadOnly();
void SetFileModeReadWrite();

// True when the computer has at least one wave output device. The system is
// asked once: later calls give the same answer.
bool SoundDevicePresent();
// Asks the system for the wave output devices on a thread of its own (loading
// its sound driver takes a while); SoundDevicePresent then waits for that answer.
void StartSoundDeviceProbe();

// Shell services.

// The code of the last program run and waited for; 0 at the start of every RunProgram.
extern uint32_t LastExitCode;

// The folder dialog, modal over the application's windows: on entry the
// folder is the first selection (empty for none); true and the chosen
// folder when the user confirms one, false and the folder unchanged otherwise.
bool PickFolder(HWND owner, std::wstring& folder);

// True when the machine-wide shell folders key opens with full access.
bool HasAdminRights();

// The current user's desktop folder with one trailing backslash; empty when
// unknown. A folder that Windows-1251 cannot hold raises UnusablePathMessage.
AnsiString DesktopFolder();

// Writes a shortcut file that starts the target with the arguments, in the target's folder;
// raises the system's COM error when the shortcut cannot be made or saved.
void WriteShortcut(const AnsiString& linkFile, const AnsiString& arguments, const AnsiString& target);

// Without wait, asks the shell to open the file; with wait, starts it as a
// program, waits for it and keeps its exit code in LastExitCode. A show
// command of 0 means the normal window state.
bool RunProgram(const AnsiString& file, const AnsiString& parameters, const AnsiString& folder, bool wait,
                int32_t showCommand);
