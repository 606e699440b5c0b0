#include "util/mysys.h"

#include <windows.h>
#include <mmsystem.h>

#include <future>
#include <optional>

#include "vcl/masks.h"

namespace {

void ClearAttributes(const AnsiString& path) { SetFileAttributesW(ToWide(path).c_str(), FILE_ATTRIBUTE_NORMAL); }

bool EndsWithBackslash(const AnsiString& text) { return !text.empty() && text.back() == '\\'; }

// The text with a backslash added unless it ends with one.
AnsiString EndedWithBackslash(const AnsiString& text) { return EndsWithBackslash(text) ? text : text + '\\'; }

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
    DeleteFileForce(targetPath);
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

AnsiString FolderPart(const AnsiString& path) {
    const size_t last = path.rfind('\\');
    return last == AnsiString::npos ? AnsiString() : path.substr(0, last + 1);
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
    try {
        EraseFile(file, FileWait::None);
    } catch (const EInOutError&) {
    }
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
