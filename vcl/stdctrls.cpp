#include "vcl/stdctrls.h"

#include <commctrl.h>

#include "vcl/forms.h"

TLabel::TLabel(TWinControl* parent, const char* name, TBounds bounds, const AnsiString& caption, const TLook& look)
    : TControl(parent, name, bounds, look) {
    SetDesignText(caption);
    CreateWindowOf(L"Static", SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE | (look.Sunken ? SS_SUNKEN : 0));
}

void TLabel::AdjustSize() {
    if (!look_.AutoSize || !handle_) return;
    HDC dc      = GetDC(handle_);
    HGDIOBJ old = SelectObject(dc, Font());
    RECT rect{0, 0, 0, 0};
    std::wstring text = ToWide(Caption());
    DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &rect, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(handle_, dc);
    int border = look_.Sunken ? 2 * GetSystemMetrics(SM_CXEDGE) : 0;
    SetWindowPos(handle_, nullptr, 0, 0, (text.empty() ? 0 : rect.right) + border, rect.bottom + border,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TStaticText::TStaticText(TWinControl* parent, const char* name, TBounds bounds, const AnsiString& caption,
                         const TLook& look)
    : TLabel(parent, name, bounds, caption, look) {}

TEdit::TEdit(TWinControl* parent, const char* name, TBounds bounds, const AnsiString& text, const TLook& look)
    : TControl(parent, name, bounds, look) {
    SetDesignText(text);
    CreateWindowOf(L"Edit", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
}

void TEdit::HandleCreated() { Subclass(); }

void TEdit::SetPasswordChar(char shown) {
    WhenCreated([this, shown] {
        SendMessageW(handle_, EM_SETPASSWORDCHAR, shown ? ToWide(AnsiString(1, shown))[0] : 0, 0);
        InvalidateRect(handle_, nullptr, TRUE);
    });
}

HBRUSH TEdit::ControlColor(HDC dc) {
    if (look_.Color == clDefault) return nullptr;
    SetTextColor(dc, look_.Color);
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return GetSysColorBrush(COLOR_WINDOW);
}

void TEdit::Command(WORD code) {
    if (code == EN_CHANGE && OnChange) OnChange(this);
}

LRESULT TEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR && OnKeyPress) {
        AnsiString typed = FromWide(std::wstring(1, static_cast<wchar_t>(wParam)));
        char key         = typed.empty() ? 0 : typed[0];
        OnKeyPress(this, key);
        if (key == 0) return 0;
        wParam = ToWide(AnsiString(1, key))[0];
    }
    return DefaultProc(message, wParam, lParam);
}

TButton::TButton(TWinControl* parent, const char* name, TBounds bounds, const AnsiString& caption, const TLook& look)
    : TControl(parent, name, bounds, look) {
    SetDesignText(caption);
    CreateWindowOf(L"Button", BS_PUSHBUTTON | WS_TABSTOP);
}

void TButton::Command(WORD code) {
    if (code == BN_CLICKED) Click();
}

TGroupBox::TGroupBox(TWinControl* parent, const char* name, TBounds bounds, const AnsiString& caption,
                     const TLook& look)
    : TWinControl(parent, name, bounds, look) {
    SetDesignText(caption);
    CreateWindowOf(L"Button", BS_GROUPBOX | WS_CLIPSIBLINGS);
}

void TGroupBox::HandleCreated() { Subclass(); }

// The group box is the parent window of its controls: their notifications pass through it.
LRESULT TGroupBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (ReflectToChild(message, wParam, lParam, result)) return result;
    if (message == WM_ERASEBKGND) {
        RECT client;
        GetClientRect(handle_, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    return DefaultProc(message, wParam, lParam);
}

TComboBox::TComboBox(TWinControl* parent, const char* name, TBounds bounds, const AnsiString& text, const TLook& look)
    : TControl(parent, name, {bounds.Left, bounds.Top, bounds.Width, bounds.Height + 160}, look) {
    SetDesignText(text);
    CreateWindowOf(L"ComboBox", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP);
}

void TComboBox::HandleCreated() {
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    GetComboBoxInfo(handle_, &info);
    SubclassWindow(info.hwndItem, EditProc);
}

int TComboBox::ItemCount() const { return static_cast<int>(SendMessageW(Handle(), CB_GETCOUNT, 0, 0)); }

AnsiString TComboBox::Item(int index) const {
    LRESULT length = SendMessageW(Handle(), CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR) return {};
    std::wstring text(length + 1, L'\0');
    SendMessageW(handle_, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return FromWide(text);
}

void TComboBox::AddItem(const AnsiString& text) {
    WhenCreated(
        [this, text] { SendMessageW(handle_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(text).c_str())); });
}

// The edit field keeps its text, which the control itself would empty.
void TComboBox::ClearItems() {
    AnsiString text = Text();
    SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
    SetText(text);
}

HBRUSH TComboBox::ControlColor(HDC) { return nullptr; }

// The edit field's parent window is the combo box.
LRESULT CALLBACK TComboBox::EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* combo = dynamic_cast<TComboBox*>(FromHandle(GetParent(window)));
    if (message == WM_CHAR && combo && combo->OnKeyPress) {
        AnsiString typed = FromWide(std::wstring(1, static_cast<wchar_t>(wParam)));
        char key         = typed.empty() ? 0 : typed[0];
        SafeCall([&] { combo->OnKeyPress(combo, key); });
        if (key == 0) return 0;
        wParam = ToWide(AnsiString(1, key))[0];
    }
    return CallOwnProc(window, message, wParam, lParam);
}

TCheckButton::TCheckButton(TWinControl* parent, const char* name, TBounds bounds, const AnsiString& caption,
                           const TLook& look, DWORD style)
    : TControl(parent, name, bounds, look) {
    SetDesignText(caption);
    CreateWindowOf(L"Button", style | WS_TABSTOP);
}

void TCheckButton::HandleCreated() {
    if (checked_) SendMessageW(handle_, BM_SETCHECK, BST_CHECKED, 0);
}

bool TCheckButton::Checked() const {
    return handle_ ? SendMessageW(handle_, BM_GETCHECK, 0, 0) == BST_CHECKED : checked_;
}

bool TCheckButton::SetMark(bool checked) {
    if (Checked() == checked) return false;
    if (handle_)
        SendMessageW(handle_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    else
        checked_ = checked;
    return true;
}

std::vector<TRadioButton*> TRadioButton::Group() const {
    std::vector<TRadioButton*> group;
    for (TControl* control : OwnerForm()->Components())
        if (auto* radio = dynamic_cast<TRadioButton*>(control); radio && radio->Parent() == Parent())
            group.push_back(radio);
    return group;
}

TRadioButton::TRadioButton(TWinControl* parent, const char* name, TBounds bounds, const AnsiString& caption,
                           const TLook& look)
    : TCheckButton(parent, name, bounds, caption, look, BS_RADIOBUTTON) {}

// Only the checked button of a group takes the focus by Tab, or the first when none is.
bool TRadioButton::TabStop() const {
    if (Checked()) return true;
    std::vector<TRadioButton*> group = Group();
    for (const TRadioButton* radio : group)
        if (radio->Checked()) return false;
    return !group.empty() && group.front() == this;
}

void TRadioButton::SetChecked(bool checked) {
    if (!SetMark(checked) || !checked) return;
    for (TRadioButton* radio : Group())
        if (radio != this) radio->SetChecked(false);
    Click();
}

void TRadioButton::Command(WORD code) {
    if (code == BN_CLICKED) SetChecked(true);
}

TCheckBox::TCheckBox(TWinControl* parent, const char* name, TBounds bounds, const AnsiString& caption,
                     const TLook& look)
    : TCheckButton(parent, name, bounds, caption, look, BS_CHECKBOX) {}

void TCheckBox::SetChecked(bool checked) {
    if (SetMark(checked)) Click();
}

void TCheckBox::Command(WORD code) {
    if (code == BN_CLICKED) SetChecked(!Checked());
}
