// The part of mysys that reaches the application's windows: the program's
// folder, which an unusable path ends with a message, and the shell services.
#include <windows.h>
#include <objidl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <wrl/client.h>

#include "util/mysys.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"
#include "vcl/registry.h"

AnsiString ProgramFolder;

AnsiString UnusablePathMessage(const std::wstring& path) {
    return "В пути «" + FromWide(path) +
           "» есть буквы, которых нет в кодировке Windows-1251: программа не может с ним работать";
}

void HaltOnUnusablePath(const std::wstring& path) {
    ShowMessage(UnusablePathMessage(path));
    HaltProgram();
}

void InitProgramFolder() {
    const std::wstring file = WideProgramFileName();
    // This must come before FromWide narrows the path. HaltOnUnusablePath does not return, so
    // ProgramFolder is only set from a path that fits.
    if (!FitsWindows1251(file)) HaltOnUnusablePath(file);
    ProgramFolder = WithTrailingBackslash(FolderPart(FromWide(file)));
}

// ---- Shell services ----

uint32_t LastExitCode = 0;

namespace {

using Microsoft::WRL::ComPtr;

const char kMachineShellFoldersKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\explorer\\Shell Folders";
const char kUserShellFoldersKey[]    = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr UINT kPickFolderFlags      = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;

// The first selection of the folder dialog; set for the length of one PickFolder call.
std::wstring PickFolderStart;

// The first selection can only be sent once the dialog exists, hence on BFFM_INITIALIZED. TRUE
// says that the last argument is a path text and not an item list.
int CALLBACK PickFolderCallback(HWND dialog, UINT message, LPARAM, LPARAM) {
    if (message == BFFM_INITIALIZED) {
        const wchar_t* start = PickFolderStart.empty() ? nullptr : PickFolderStart.c_str();
        SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(start));
    }
    return 0;
}

// The chosen item of the dialog, or nullptr when the user cancelled.
PIDLIST_ABSOLUTE BrowseForFolder(HWND owner, wchar_t* displayName) {
    BROWSEINFOW request{};
    request.hwndOwner      = owner;
    request.pszDisplayName = displayName;
    request.lpszTitle      = L"Select Folder";
    request.ulFlags        = kPickFolderFlags;
    request.lpfn           = PickFolderCallback;
    // Lives until the function returns, so it covers the whole time the dialog is open.
    const TTaskWindowsDisabled blocked;
    return SHBrowseForFolderW(&request);
}

// The platform's COM error: the system's text for the failure code.
void ComCheck(HRESULT result) {
    if (SUCCEEDED(result)) return;
    const AnsiString message = SysErrorMessage(static_cast<uint32_t>(result));
    // Falls back to the bare number when the system has no text for the code, so the exception
    // never carries an empty message.
    throw Exception(message.empty() ? "COM error " + IntToStr(static_cast<uint32_t>(result)) : message);
}

// Null while there is no main form; ShellExecuteW then runs without an owner window.
HWND ApplicationWindow() { return Application->MainForm ? Application->MainForm->Handle() : nullptr; }

bool OpenThroughShell(const AnsiString& file, const AnsiString& parameters, const AnsiString& folder, int show) {
    const HINSTANCE result = ShellExecuteW(ApplicationWindow(), L"open", ToWide(file).c_str(),
                                           ToWide(parameters).c_str(), ToWide(folder).c_str(), show);
    // ShellExecuteW does not return a real handle: a value above 32 means success, and 32 or less
    // is an error code.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

// Starts the file as a program in its own folder and waits until it ends.
bool StartAndWait(const AnsiString& file, const AnsiString& parameters, int show) {
    if (!FileExists(file)) return false;
    // The quotes keep a path with spaces in one piece: "C:\My Tools\a.exe" would otherwise be
    // split at the space. The text is a variable of its own because CreateProcessW may write into
    // the command line it is given.
    std::wstring commandLine  = ToWide("\"" + file + "\" " + parameters);
    const std::wstring folder = ToWide(FolderPart(file));
    STARTUPINFOW startup{};
    startup.cb          = sizeof(startup);
    // Without this flag the new process's wShowWindow would be ignored.
    startup.dwFlags     = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(show);
    PROCESS_INFORMATION process{};
    // With no application name given, the program is taken from the quoted start of the command
    // line. A null folder lets the program inherit the current directory.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr, folder.empty() ? nullptr : folder.c_str(),
                        &startup, &process))
        return false;
    // Waits for this process alone; programs that it starts in turn may still be running
    // afterwards.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    // Needs the process handle, so it comes before CloseHandle. Both handles have to be closed,
    // the thread's too, though it is not used here.
    GetExitCodeProcess(process.hProcess, &exitCode);
    LastExitCode = exitCode;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace

bool PickFolder(HWND owner, std::wstring& folder) {
    ComPtr<IMalloc> allocator;
    if (FAILED(SHGetMalloc(&allocator)) || !allocator) return false;
    // Serves twice: the dialog writes the item's display name into it, then SHGetPathFromIDListW
    // overwrites that with the path. Both expect room for MAX_PATH characters.
    auto* buffer = static_cast<wchar_t*>(allocator->Alloc(MAX_PATH * sizeof(wchar_t)));
    if (!buffer) return false;
    PickFolderStart               = folder;
    const PIDLIST_ABSOLUTE chosen = BrowseForFolder(owner, buffer);
    if (chosen) {
        SHGetPathFromIDListW(chosen, buffer);
        // The shell allocates the item list with the task allocator and leaves it to the caller to
        // free.
        allocator->Free(chosen);
        folder = buffer;
    }
    allocator->Free(buffer);
    PickFolderStart.clear();
    return chosen != nullptr;
}

// The answer is whether the key opens with these rights; no value is read.
bool HasAdminRights() {
    TRegistry registry(KEY_ALL_ACCESS);
    registry.RootKey = HKEY_LOCAL_MACHINE;
    return registry.OpenKey(kMachineShellFoldersKey, false);
}

AnsiString DesktopFolder() {
    TRegistry registry(KEY_READ);
    registry.RootKey = HKEY_CURRENT_USER;
    registry.OpenKey(kUserShellFoldersKey, false);
    std::wstring desktop;
    // Without the value the text stays empty, and WithTrailingBackslash keeps it empty rather than
    // making it "\".
    if (registry.ValueExists("Desktop")) desktop = registry.ReadWideString("Desktop");
    if (!FitsWindows1251(desktop)) throw Exception(UnusablePathMessage(desktop));
    return WithTrailingBackslash(FromWide(desktop));
}

// COM must already be initialised on the calling thread. The link and the file are two interfaces
// of one object: the first takes the settings, and nothing is written to disk before Save.
void WriteShortcut(const AnsiString& linkFile, const AnsiString& arguments, const AnsiString& target) {
    ComPtr<IShellLinkW> link;
    ComCheck(
        CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_PPV_ARGS(&link)));
    ComPtr<IPersistFile> file;
    ComCheck(link.As(&file));
    ComCheck(link->SetArguments(ToWide(arguments).c_str()));
    ComCheck(link->SetPath(ToWide(target).c_str()));
    ComCheck(link->SetWorkingDirectory(ToWide(FolderPart(target)).c_str()));
    ComCheck(file->Save(ToWide(linkFile).c_str(), FALSE));
}

bool RunProgram(const AnsiString& file, const AnsiString& parameters, const AnsiString& folder, bool wait,
                int32_t showCommand) {
    // Reset ahead of both branches, so a program that could not be started leaves 0 as well; the
    // return value tells that apart from an exit code of 0.
    LastExitCode   = 0;
    // 0 is SW_HIDE to Windows, so a hidden start cannot be asked for through this function.
    const int show = showCommand == 0 ? SW_SHOWNORMAL : showCommand;
    // The folder argument counts only without wait; StartAndWait uses the file's own folder.
    if (wait) return StartAndWait(file, parameters, show);
    return OpenThroughShell(file, parameters, folder.empty() ? FolderPart(file) : folder, show);
}
