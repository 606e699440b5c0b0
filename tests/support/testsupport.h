// Helpers shared by the test programs.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "vcl/sysutils.h"

// A fresh folder under the Windows temporary folder, removed with its contents at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    // The folder with one trailing backslash.
    const AnsiString& Path() const { return path_; }
    AnsiString File(const AnsiString& name) const { return path_ + name; }
    // For a name that Windows-1251 cannot hold.
    std::wstring WideFile(const std::wstring& name) const { return ToWide(path_) + name; }

private:
    AnsiString path_;
};

AnsiString ReadWholeFile(const AnsiString& path);  // empty when missing
void WriteWholeFile(const AnsiString& path, const AnsiString& bytes);
void WriteWholeFile(const std::wstring& path, const AnsiString& bytes);
bool FileExistsAt(const AnsiString& path);     // a file, not a folder
long long FileSizeAt(const AnsiString& path);  // -1 when missing

AnsiString WindowText(HWND window);
// True when the upper window stands above the lower one among the top-level windows.
bool IsAbove(HWND upper, HWND lower);
// A dialog box (window class #32770): a message box or an input box.
bool IsDialog(HWND window);

// The running program's folder, with one trailing backslash.
AnsiString OwnProgramFolder();

// The result of an example as the drill shows it, such as 17-5; nothing for a
// text that is no sum or difference.
std::optional<int32_t> ExampleResult(const AnsiString& example);

// The code of the I/O error that the call raises; 0 when it raises none.
template <class Call>
int IoErrorCode(Call call) {
    try {
        call();
    } catch (const EInOutError& error) {
        return error.ErrorCode;
    }
    return 0;
}

// Puts the variable's value back when the scope ends, however it ends.
template <class T>
class KeepValue {
public:
    explicit KeepValue(T& variable) : variable_(variable), saved_(variable) {}
    ~KeepValue() { variable_ = saved_; }
    KeepValue(const KeepValue&)            = delete;
    KeepValue& operator=(const KeepValue&) = delete;

private:
    T& variable_;
    T saved_;
};

// Shows the spy every dialog box of this thread as it becomes active and as it
// goes, while the spy lives; several spies may watch at once.
class DialogSpy {
public:
    enum class Moment { Activated, Destroyed };
    using Watcher = std::function<void(Moment, HWND dialog)>;

    explicit DialogSpy(Watcher watcher);
    ~DialogSpy();
    DialogSpy(const DialogSpy&)            = delete;
    DialogSpy& operator=(const DialogSpy&) = delete;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);

    Watcher watcher_;
};
