// Helpers shared by the test programs.
#pragma once

#include <windows.h>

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

private:
    AnsiString path_;
};

AnsiString ReadWholeFile(const AnsiString& path);  // empty when missing
void WriteWholeFile(const AnsiString& path, const AnsiString& bytes);
bool FileExistsAt(const AnsiString& path);     // a file, not a folder
long long FileSizeAt(const AnsiString& path);  // -1 when missing

AnsiString WindowText(HWND window);
// A dialog box (window class #32770): a message box or an input box.
bool IsDialog(HWND window);
