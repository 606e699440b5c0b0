/*
 * Puts the standard controls on the Win32 classes Static, Edit, Button and ComboBox. The
 * constructors set the design text and then ask for the window; state given before the window
 * exists is kept in fields and handed over in HandleCreated. Notification codes arrive in Command
 * and become OnChange, a click or a change of mark, while typed characters go through KeyPassed
 * before the native control sees them. Radio buttons and check boxes change their mark through
 * SetMark, which also tells whether there was a change to report.
 */
#include "vcl/stdctrls.h"

#include <commctrl.h>

#include "vcl/forms.h"

namespace {

// Runs a key-press handler on a typed character, which it sees in
// Windows-1251 ("?" for one that Windows-1251 lacks); false when the handler
// swallowed the key. A key the handler leaves goes on as it was typed.
bool KeyPassed(const TKeyPressEvent& handler, TObject* sender, WPARAM& character) {
    const AnsiString typed = FromWide(std::wstring(1, static_cast<wchar_t>(character)));
    // A character that converts to nothing is seen as 0 and counts as swallowed unless the handler
    // puts another key in its place.
    const char seen        = typed.empty() ? 0 : typed[0];
    char key               = seen;
    handler(sender, key);
    if (key == 0) return false;
    // Only a key the handler changed is converted back. A character seen as "?" and left alone
    // keeps its own code, and a "." changed to "," goes on as ",".
    if (key != seen) character = ToWide(AnsiString(1, key))[0];
    return true;
}

}  // namespace

TLabel::TLabel(TWinControl* parent, const char* name, TBounds bounds, const AnsiString& caption, const TLook& look)
    : TControl(parent, name, bounds, look) {
    SetDesignText(caption);
    // The size is measured from the text, so the text has to be set first.
    AdjustSize();
    CreateWindowOf(L"Static", SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE | (look.Sunken ? SS_SUNKEN : 0));
}

// Measured on the screen, so that the size is the same before the window exists.
void TLabel::AdjustSize() {
    if (!look_.AutoSize) return;
    HDC dc      = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font());
    RECT rect{0, 0, 0, 0};
    std::wstring text = WideText();
    // An empty caption is measured as a space, so that the label keeps the height of one line; its
    // width is then taken as 0 below. DT_NOPREFIX matches the window's SS_NOPREFIX: an ampersand
    // is measured and shown as itself.
    DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &rect, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // The font must not stay selected in a device context that is given back.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // The sunken edge lies on both sides: with an edge of 2, a text of 50 by 13 gives a label of
    // 54 by 17.
    int border     = look_.Sunken ? 2 * GetSystemMetrics(SM_CXEDGE) : 0;
    TBounds bounds = Bounds();
    SetBounds({bounds.Left, bounds.Top, (text.empty() ? 0 : rect.right) + border, rect.bottom + border});
}

TStaticText::TStaticText(TWinControl* parent, const char* name, TBounds bounds, const AnsiString& caption,
                         const TLook& look)
    : TLabel(parent, name, bounds, caption, look) {}

TEdit::TEdit(TWinControl* parent, const char* name, TBounds bounds, const AnsiString& text, const TLook& look)
    : TControl(parent, name, bounds, look) {
    SetDesignText(text);
    CreateWindowOf(L"Edit", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
}

void TEdit::HandleCreated() {
    // Hands over the character set before the window existed; 0 needs no message, as the edit then
    // shows its text anyway.
    if (passwordChar_) SetPasswordChar(passwordChar_);
}

char TEdit::PasswordChar() const {
    // The field counts only until the window exists. After that SetPasswordChar no longer updates
    // it, and the control itself is asked.
    if (!handle_) return passwordChar_;
    const auto shown = static_cast<wchar_t>(SendMessageW(handle_, EM_GETPASSWORDCHAR, 0, 0));
    return shown ? FromWide(std::wstring(1, shown))[0] : 0;
}

void TEdit::SetPasswordChar(char shown) {
    if (!handle_) {
        passwordChar_ = shown;
        return;
    }
    SendMessageW(handle_, EM_SETPASSWORDCHAR, shown ? ToWide(AnsiString(1, shown))[0] : 0, 0);
    // The message changes the character without repainting the text already shown.
    InvalidateRect(handle_, nullptr, TRUE);
}

HBRUSH TEdit::ControlColor(HDC dc) {
    // A look without a colour gives no brush. Otherwise the text's background is set to the
    // brush's colour, so that the characters do not stand in boxes of another shade.
    if (look_.Color == clDefault) return nullptr;
    SetTextColor(dc, look_.Color);
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return GetSysColorBrush(COLOR_WINDOW);
}

void TEdit::KeptTextChanged() {
    if (OnChange) OnChange(this);
}

void TEdit::Command(WORD code) {
    // A single-line edit sends EN_CHANGE also when its text is set by the program, so OnChange is
    // not limited to typing.
    if (code == EN_CHANGE && OnChange) OnChange(this);
}

LRESULT TEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // KeyPassed may replace wParam, and the default handling then gets the new character.
    // Returning 0 here keeps a swallowed key from the edit.
    if (message == WM_CHAR && OnKeyPress && !KeyPassed(OnKeyPress, this, wParam)) return 0;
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
    // WS_CLIPSIBLINGS keeps the box from painting over sibling windows that overlap it.
    CreateWindowOf(L"Button", BS_GROUPBOX | WS_CLIPSIBLINGS);
}

// The group box is the parent window of its controls: their notifications pass through it.
LRESULT TGroupBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // Reflection comes first; when it handles the message, its result is the answer and the box
    // does nothing more.
    if (ReflectToChild(message, wParam, lParam, result)) return result;
    if (message == WM_ERASEBKGND) {
        RECT client;
        GetClientRect(handle_, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        // A nonzero answer tells Windows that the background is already erased.
        return 1;
    }
    return DefaultProc(message, wParam, lParam);
}

// The height of a combo box's window includes its drop-down list, so 160 is added to the height of
// the closed field: 21 becomes 181.
TComboBox::TComboBox(TWinControl* parent, const char* name, TBounds bounds, const AnsiString& text, const TLook& look)
    : TControl(parent, name, {bounds.Left, bounds.Top, bounds.Width, bounds.Height + 160}, look) {
    SetDesignText(text);
    CreateWindowOf(L"ComboBox", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP);
}

void TComboBox::HandleCreated() {
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    GetComboBoxInfo(handle_, &info);
    // Typed characters go to the edit window inside the combo box, not to the combo box itself, so
    // that inner window is bound to EditProc with this object.
    BindWindow(info.hwndItem, this, EditProc);
    for (const AnsiString& item : items_)
        SendMessageW(handle_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(item).c_str()));
}

int TComboBox::ItemCount() const { return static_cast<int>(items_.size()); }

// An index outside the list gives the empty text.
AnsiString TComboBox::Item(int index) const { return index >= 0 && index < ItemCount() ? items_[index] : AnsiString(); }

void TComboBox::AddItem(const AnsiString& text) {
    items_.push_back(text);
    // Before the window exists the text waits in items_, and HandleCreated adds it to the list.
    if (handle_) SendMessageW(handle_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(text).c_str()));
}

// The edit field keeps its text, which the control itself would empty.
void TComboBox::ClearItems() {
    items_.clear();
    if (!handle_) return;
    // The text has to be read before the reset, which empties the edit field too.
    AnsiString text = Text();
    SendMessageW(handle_, CB_RESETCONTENT, 0, 0);
    SetText(text);
}

HBRUSH TComboBox::ControlColor(HDC) { return nullptr; }

LRESULT CALLBACK TComboBox::EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* combo = static_cast<TComboBox*>(FromHandle(window));
    // The lambda captures by reference, so a character that KeyPassed replaces in wParam is the
    // one passed on.
    auto own    = [&] { return CallOwnProc(window, message, wParam, lParam); };
    if (message != WM_CHAR || !combo || !combo->OnKeyPress) return own();
    return GuardedProc([&] { return KeyPassed(combo->OnKeyPress, combo, wParam) ? own() : 0; }, own);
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
    // An unchanged mark gives false, which keeps the callers from reporting a click for nothing.
    if (Checked() == checked) return false;
    if (handle_)
        SendMessageW(handle_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    else
        checked_ = checked;
    return true;
}

std::vector<TRadioButton*> TRadioButton::Group() const {
    std::vector<TRadioButton*> group;
    // Walks the whole form and keeps the radio buttons with the same direct parent, so two group
    // boxes on one form hold two separate groups.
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
    // With A, B and C in a group and B checked, only B is a tab stop; with none checked, only A
    // is.
    if (Checked()) return true;
    std::vector<TRadioButton*> group = Group();
    for (const TRadioButton* radio : group)
        if (radio->Checked()) return false;
    return !group.empty() && group.front() == this;
}

void TRadioButton::SetChecked(bool checked) {
    // Unchecking ends here, without a click and without touching the group, so the calls made in
    // the loop below go no deeper.
    if (!SetMark(checked) || !checked) return;
    for (TRadioButton* radio : Group())
        if (radio != this) radio->SetChecked(false);
    // The click comes last, when the others are already unchecked, so a handler finds only this
    // button checked.
    Click();
}

void TRadioButton::Command(WORD code) {
    // BS_RADIOBUTTON leaves the mark to the program, so it is set here. A click on a button
    // already checked changes nothing and runs no OnClick.
    if (code == BN_CLICKED) SetChecked(true);
}

TCheckBox::TCheckBox(TWinControl* parent, const char* name, TBounds bounds, const AnsiString& caption,
                     const TLook& look)
    : TCheckButton(parent, name, bounds, caption, look, BS_CHECKBOX) {}

void TCheckBox::SetChecked(bool checked) {
    if (SetMark(checked)) Click();
}

void TCheckBox::Command(WORD code) {
    // BS_CHECKBOX does not toggle by itself, so Checked() still gives the old mark and its
    // opposite is the new one.
    if (code == BN_CLICKED) SetChecked(!Checked());
}
