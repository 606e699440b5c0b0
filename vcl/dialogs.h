// Message boxes and the input box. Each blocks every window of the program while it is up.
#pragma once

#include <windows.h>

#include "vcl/sysutils.h"

// The one-button message box, captioned with the application's title; waits until closed.
void ShowMessage(const AnsiString& text);
// MessageBox with Windows-1251 texts.
int MessageBoxAnsi(HWND owner, const AnsiString& text, const AnsiString& caption, UINT flags);
// A modal box with a prompt and an edit box; OK gives the typed text, Cancel the default.
AnsiString InputBox(const AnsiString& caption, const AnsiString& prompt, const AnsiString& defaultText);
