/*
 * Shows modal message boxes and a one-line input box, the latter without a dialog resource.
 * InputBox has DialogTemplate lay out the dialog's bytes in memory, then runs it with
 * InputBoxProc. Text passes between the two through an InputBoxState on InputBox's stack, which
 * stays valid because the dialog call returns only once the dialog is closed. Texts come in as
 * AnsiString and are widened for Windows; what the user typed is narrowed on the way back.
 */
#include "vcl/dialogs.h"

#include <vector>

#include "vcl/forms.h"

namespace {

// The application's active window, the owner of its modal boxes.
HWND ActiveOwner() {
    HWND active   = GetActiveWindow();
    DWORD process = 0;
    if (active) GetWindowThreadProcessId(active, &process);
    // With no active window, process stays 0, which is no match, so the answer is null.
    return process == GetCurrentProcessId() ? active : nullptr;
}

// An in-memory dialog template, built item by item.
class DialogTemplate {
public:
    DialogTemplate(const std::wstring& caption, int width, int height) {
        Align(4);
        DLGTEMPLATE header{};
        header.style = DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        header.cx    = static_cast<short>(width);
        header.cy    = static_cast<short>(height);
        Append(&header, sizeof(header));
        Word(0);  // no menu
        Word(0);  // the dialog class
        Text(caption);
        // DS_SETFONT makes the system expect a point size and a face name after the caption.
        Word(8);
        Text(L"Tahoma");
    }

    void Add(WORD id, WORD kind, DWORD style, short x, short y, short cx, short cy, const std::wstring& text) {
        // Each item must start at a multiple of 4 bytes: a template that has come to 42 bytes gets
        // two zero bytes first.
        Align(4);
        DLGITEMTEMPLATE item{};
        item.style = style | WS_CHILD | WS_VISIBLE;
        item.x     = x;
        item.y     = y;
        item.cx    = cx;
        item.cy    = cy;
        item.id    = id;
        Append(&item, sizeof(item));
        // Says that a number for a system class follows, where a class name could stand.
        Word(0xFFFF);
        Word(kind);
        Text(text);
        Word(0);
        // Found anew at each item, because growing the vector may have moved the bytes; for the
        // same reason Get's pointer holds only until the next Add.
        ++reinterpret_cast<DLGTEMPLATE*>(bytes_.data())->cdit;
    }

    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

private:
    void Append(const void* data, size_t size) {
        auto* from = static_cast<const BYTE*>(data);
        bytes_.insert(bytes_.end(), from, from + size);
    }
    void Word(WORD value) { Append(&value, sizeof(value)); }
    void Text(const std::wstring& text) { Append(text.c_str(), (text.size() + 1) * sizeof(wchar_t)); }
    void Align(size_t to) {
        while (bytes_.size() % to) bytes_.push_back(0);
    }

    std::vector<BYTE> bytes_;
};

constexpr WORD kButtonKind = 0x0080;
constexpr WORD kEditKind   = 0x0081;
constexpr WORD kStaticKind = 0x0082;
constexpr WORD kPromptId   = 100;
constexpr WORD kEditId     = 101;

struct InputBoxState {
    std::wstring text;
};

INT_PTR CALLBACK InputBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored it; that case takes the pointer from lParam.
    auto* state = reinterpret_cast<InputBoxState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            state = reinterpret_cast<InputBoxState*>(lParam);
            SetDlgItemTextW(dialog, kEditId, state->text.c_str());
            SendDlgItemMessageW(dialog, kEditId, EM_SETSEL, 0, -1);
            SetFocus(GetDlgItem(dialog, kEditId));
            // FALSE keeps the system from moving the focus away from the edit box.
            return FALSE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                HWND edit = GetDlgItem(dialog, kEditId);
                std::wstring text(GetWindowTextLengthW(edit) + 1, L'\0');
                text.resize(GetWindowTextW(edit, text.data(), static_cast<int>(text.size())));
                state->text = text;
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            // Esc and the close box arrive as IDCANCEL too.
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

int MessageBoxAnsi(HWND owner, const AnsiString& text, const AnsiString& caption, UINT flags) {
    const TTaskWindowsDisabled blocked;
    return MessageBoxW(owner, ToWide(text).c_str(), ToWide(caption).c_str(), flags);
}

void ShowMessage(const AnsiString& text) {
    HWND owner = ActiveOwner();
    // MB_APPLMODAL blocks the owner only, so with no owner MB_TASKMODAL is used, which blocks the
    // thread's top-level windows.
    MessageBoxAnsi(owner, text, Application->Title, MB_OK | (owner ? MB_APPLMODAL : MB_TASKMODAL));
}

AnsiString InputBox(const AnsiString& caption, const AnsiString& prompt, const AnsiString& defaultText) {
    DialogTemplate dialog(ToWide(caption), 180, 63);
    dialog.Add(kPromptId, kStaticKind, SS_LEFT, 4, 8, 172, 10, ToWide(prompt));
    dialog.Add(kEditId, kEditKind, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 4, 20, 172, 12, L"");
    dialog.Add(IDOK, kButtonKind, BS_DEFPUSHBUTTON | WS_TABSTOP, 48, 42, 50, 14, L"OK");
    dialog.Add(IDCANCEL, kButtonKind, BS_PUSHBUTTON | WS_TABSTOP, 104, 42, 50, 14, L"Отмена");
    InputBoxState state{ToWide(defaultText)};
    const TTaskWindowsDisabled blocked;
    INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.Get(), ActiveOwner(), InputBoxProc,
                                             reinterpret_cast<LPARAM>(&state));
    // A dialog that could not be made also ends here with the default text.
    return result == IDOK ? FromWide(state.text) : defaultText;
}
