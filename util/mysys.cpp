#include "util/mysys.h"

#include <windows.h>
#include <mmsystem.h>
#include <objidl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <wrl/client.h>

#include <future>
#include <optional>

#include "vcl/dialogs.h"
#include "vcl/forms.h"
#include "vcl/masks.h"
#include "vcl/registry.h"

AnsiString ProgramFolder;

namespace {

void ClearAttributes(const AnsiString& path) { SetFileAttributesW(ToWide(path).c_str(), FILE_ATTRIBUTE_NORMAL); }

bool EndsWithBackslash(const AnsiString& text) { return !text.empty() && text.back() == '\\'; }

// The text with a backslash added unless it ends with one.
AnsiString EndedWithBackslash(const AnsiString& text) { return EndsWithBackslash(text) ? text : text + '\\'; }

// The path up to and including its last backslash; empty when it has none.
AnsiString FolderPart(const AnsiString& path) {
    const size_t last = path.rfind('\\');
    return last == AnsiString::npos ? AnsiString() : path.substr(0, last + 1);
}

// The name expanded against the current directory, "." and ".." resolved;
// nothing when Windows-1251 cannot hold the result (a current directory of
// such a name) or the system cannot expand it.
std::optional<AnsiString> FullPathOf(const AnsiString& name) {
    const std::wstring wide = ToWide(name);
    const DWORD size        = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return std::nullopt;
    std::wstring full(size, L'\0');
    full.resize(GetFullPathNameW(wide.c_str(), size, full.data(), nullptr));
    if (!FitsWindows1251(full)) return std::nullopt;
    return FromWide(full);
}

bool IsNetworkPath(const AnsiString& path) { return path.starts_with("\\\\"); }
bool HasDrive(const AnsiString& path) { return path.size() >= 2 && path[1] == ':'; }

// The drive or share a full path lies on: "C:" or "\\server\share".
AnsiString PathRoot(const AnsiString& full) {
    if (!IsNetworkPath(full)) return full.substr(0, 2);
    const size_t server = full.find('\\', 2);
    const size_t share  = server == AnsiString::npos ? server : full.find('\\', server + 1);
    return full.substr(0, share);
}

// The path made full from the base folder, "." and ".." left in.
AnsiString JoinedToBase(const AnsiString& path, const AnsiString& base) {
    if (IsNetworkPath(path)) return path;
    if (HasDrive(path)) return path.size() > 2 && path[2] == '\\' ? path : path.substr(0, 2) + '\\' + path.substr(2);
    if (path.starts_with('\\')) return PathRoot(base) + path;
    return EndedWithBackslash(base) + path;
}

// ---- FindFilesByMask ----

// Changing back to a folder already entered once must not fail: a failure is an I/O error.
void ReturnToFolder(const AnsiString& folder) {
    if (!SetCurrentDirectoryW(ToWide(folder).c_str())) throw EInOutError(static_cast<int>(GetLastError()));
}

bool IsDotEntry(const AnsiString& name) { return name == "." || name == ".."; }

// The folder is the current directory, full and with its trailing backslash.
void TakeEntry(const FolderEntry& entry, const AnsiString& mask, const AnsiString& folder, bool recurse,
               std::vector<AnsiString>& list) {
    if (!entry.folder) {
        if (mask == "*.*" || MatchesMask(entry.name, mask)) list.push_back(folder + entry.name);
        return;
    }
    // Folder links are not followed, so a descent cannot loop.
    if (!recurse || IsDotEntry(entry.name) || entry.link) return;
    FindFilesByMask(mask, folder + entry.name, recurse, list);
    ReturnToFolder(folder);
}

// ---- CopyFileKeepDate ----

bool OpenSource(RecordFile& source, const AnsiString& path) {
    SetFileModeReadOnly();
    source.Assign(path);
    const bool opened = source.Reset(IoChecks::Off);
    SetFileModeReadWrite();
    return opened;
}

// Creates (empties) the target; one immediate second attempt when a file of that name exists.
bool CreateTarget(RecordFile& target, const AnsiString& path) {
    target.Assign(path);
    if (target.Rewrite(IoChecks::Off)) return true;
    return FileExists(path) && target.Rewrite(IoChecks::Off);
}

bool CopyBlocks(RecordFile& source, RecordFile& target) {
    std::vector<char> buffer(kCopyBufferSize);
    while (!source.Eof(IoChecks::On)) {
        uint32_t read = 0, written = 0;
        if (!source.BlockRead(buffer.data(), kCopyBufferSize, read, IoChecks::Off)) return false;
        if (!target.BlockWrite(buffer.data(), read, written, IoChecks::Off)) return false;
    }
    return true;
}

// Cleans up after a failed block read or write: every step runs whatever the one before did.
void AbortCopy(RecordFile& source, RecordFile& target, const AnsiString& targetPath) {
    target.Close(IoChecks::Off);
    source.Close(IoChecks::Off);
    DeleteFileW(ToWide(targetPath).c_str());
}

// The time truncated to the even second of the file-date form, taken on the local time.
bool ToEvenSecond(const FILETIME& time, FILETIME& truncated) {
    FILETIME local;
    WORD dosDate, dosTime;
    return FileTimeToLocalFileTime(&time, &local) && FileTimeToDosDateTime(&local, &dosDate, &dosTime) &&
           DosDateTimeToFileTime(dosDate, dosTime, &local) && LocalFileTimeToFileTime(&local, &truncated);
}

}  // namespace

// A date that cannot be read or set leaves the copy as it is and does not fail it.
void CopyLastWriteTime(const RecordFile& source, const RecordFile& target) {
    FILETIME written, truncated;
    if (GetFileTime(source.Handle(), nullptr, nullptr, &written) && ToEvenSecond(written, truncated)) {
        SetFileTime(target.Handle(), nullptr, nullptr, &truncated);
    }
}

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
    if (!FitsWindows1251(file)) HaltOnUnusablePath(file);
    ProgramFolder = WithTrailingBackslash(FolderPart(FromWide(file)));
}

AnsiString StripTrailingBackslashes(const AnsiString& text) {
    AnsiString result = text;
    while (EndsWithBackslash(result)) result.pop_back();
    return result;
}

AnsiString WithTrailingBackslash(const AnsiString& text) {
    return text.empty() ? text : StripTrailingBackslashes(text) + '\\';
}

bool ForceFolderPath(const AnsiString& path) {
    if (path.empty() || path == "\\") return false;
    const AnsiString full = EndedWithBackslash(path);
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] != '\\') continue;
        const AnsiString prefix = full.substr(0, i + 1);
        if (!DirectoryExists(prefix) && !CreateDirectoryW(ToWide(prefix).c_str(), nullptr)) return false;
    }
    return true;
}

AnsiString ExpandPath(const AnsiString& path, const AnsiString& base) {
    const AnsiString joined = JoinedToBase(path, base);
    return FullPathOf(joined).value_or(joined);
}

void FindFilesByMask(const AnsiString& mask, const AnsiString& folder, bool recurse, std::vector<AnsiString>& list) {
    if (folder.empty()) return;
    // The full path: a relative one would be read against the subfolder after a descent.
    const std::optional<AnsiString> here = FullPathOf(EndedWithBackslash(folder));
    if (!here || !SetCurrentDirectoryW(ToWide(*here).c_str())) return;
    for (const FolderEntry& entry : ListFolder("*.*")) TakeEntry(entry, mask, *here, recurse, list);
}

AnsiString FileNameStem(const AnsiString& path) {
    const size_t separator = path.find_last_of("\\:");
    const AnsiString name  = separator == AnsiString::npos ? path : path.substr(separator + 1);
    return name.substr(0, name.rfind('.'));
}

void DeleteFileForce(const AnsiString& file) {
    if (!FileExists(file)) return;
    ClearAttributes(file);
    DeleteFileW(ToWide(file).c_str());
}

bool CopyFileKeepDate(const AnsiString& source, const AnsiString& target) {
    if (!FileExists(source) || source == target) return false;
    ForceFolderPath(FolderPart(target));
    ClearAttributes(target);

    RecordFile in(1), out(1);  // what is still open is closed on return
    if (!OpenSource(in, source)) return false;
    // A target naming the source in another form would empty the source.
    if (SameFile(source, target) || !CreateTarget(out, target)) return false;
    if (!CopyBlocks(in, out)) {
        AbortCopy(in, out, target);
        return false;
    }
    CopyLastWriteTime(in, out);
    return out.Close(IoChecks::Off) && in.Close(IoChecks::Off);
}

void SetFileModeReadOnly() { FileOpenMode = 0; }

void SetFileModeReadWrite() { FileOpenMode = 2; }

namespace {

std::shared_future<bool> soundDeviceProbe;

bool AskForWaveOutputDevices() { return waveOutGetNumDevs() > 0; }

}  // namespace

void StartSoundDeviceProbe() {
    if (!soundDeviceProbe.valid()) soundDeviceProbe = std::async(std::launch::async, AskForWaveOutputDevices).share();
}

bool SoundDevicePresent() {
    if (!soundDeviceProbe.valid())
        soundDeviceProbe = std::async(std::launch::deferred, AskForWaveOutputDevices).share();
    return soundDeviceProbe.get();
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
    const TTaskWindowsDisabled blocked;
    return SHBrowseForFolderW(&request);
}

// The platform's COM error: the system's text for the failure code.
void ComCheck(HRESULT result) {
    if (SUCCEEDED(result)) return;
    const AnsiString message = SysErrorMessage(static_cast<uint32_t>(result));
    throw Exception(message.empty() ? "COM error " + IntToStr(static_cast<uint32_t>(result)) : message);
}

HWND ApplicationWindow() { return Application->MainForm ? Application->MainForm->Handle() : nullptr; }

bool OpenThroughShell(const AnsiString& file, const AnsiString& parameters, const AnsiString& folder, int show) {
    const HINSTANCE result = ShellExecuteW(ApplicationWindow(), L"open", ToWide(file).c_str(),
                                           ToWide(parameters).c_str(), ToWide(folder).c_str(), show);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

// Starts the file as a program in its own folder and waits until it ends.
bool StartAndWait(const AnsiString& file, const AnsiString& parameters, int show) {
    if (!FileExists(file)) return false;
    std::wstring commandLine  = ToWide("\"" + file + "\" " + parameters);
    const std::wstring folder = ToWide(FolderPart(file));
    STARTUPINFOW startup{};
    startup.cb          = sizeof(startup);
    startup.dwFlags     = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(show);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS, nullptr, folder.empty() ? nullptr : folder.c_str(),
                        &startup, &process))
        return false;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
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
    auto* buffer = static_cast<wchar_t*>(allocator->Alloc(MAX_PATH * sizeof(wchar_t)));
    if (!buffer) return false;
    PickFolderStart               = folder;
    const PIDLIST_ABSOLUTE chosen = BrowseForFolder(owner, buffer);
    if (chosen) {
        SHGetPathFromIDListW(chosen, buffer);
        allocator->Free(chosen);
        folder = buffer;
    }
    allocator->Free(buffer);
    PickFolderStart.clear();
    return chosen != nullptr;
}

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
    if (registry.ValueExists("Desktop")) desktop = registry.ReadWideString("Desktop");
    if (!FitsWindows1251(desktop)) throw Exception(UnusablePathMessage(desktop));
    return WithTrailingBackslash(FromWide(desktop));
}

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
    LastExitCode   = 0;
    const int show = showCommand == 0 ? SW_SHOWNORMAL : showCommand;
    if (wait) return StartAndWait(file, parameters, show);
    return OpenThroughShell(file, parameters, folder.empty() ? FolderPart(file) : folder, show);
}
