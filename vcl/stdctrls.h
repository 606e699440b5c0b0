// The standard controls: labels, static texts, edit and combo boxes, buttons,
// group boxes, radio buttons and check boxes.
#pragma once

#include <vector>

#include "vcl/controls.h"

class TLabel : public TControl {
public:
    TLabel(TWinControl* parent, const char* name, TBounds bounds, const AnsiString& caption, const TLook& look = {});

protected:
    void AdjustSize() override;
};

// A static text; a sunken border when the look asks for it.
class TStaticText : public TLabel {
public:
    TStaticText(TWinControl* parent, const char* name, TBounds bounds, const AnsiString& caption,
                const TLook& look = {});
};

class TEdit : public TControl {
public:
    TEdit(TWinControl* parent, const char* name, TBounds bounds, const AnsiString& text, const TLook& look = {});

    // Shows each character as this one; 0 shows the text.
    char PasswordChar() const;
    void SetPasswordChar(char shown);
    bool TabStop() const override { return true; }
    HBRUSH ControlColor(HDC dc) override;

    TNotifyEvent OnChange;
    TKeyPressEvent OnKeyPress;

protected:
    void HandleCreated() override;
    void KeptTextChanged() override;
    void Command(WORD code) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    char passwordChar_ = 0;  // until the window exists
};

class TButton : public TControl {
public:
    TButton(TWinControl* parent, const char* name, TBounds bounds, const AnsiString& caption, const TLook& look = {});
    bool TabStop() const override { return true; }

protected:
    void Command(WORD code) override;
};

class TGroupBox : public TWinControl {
public:
    TGroupBox(TWinControl* parent, const char* name, TBounds bounds, const AnsiString& caption, const TLook& look = {});

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A combo box with an edit field and a drop-down list, not sorted.
class TComboBox : public TControl {
public:
    TComboBox(TWinControl* parent, const char* name, TBounds bounds, const AnsiString& text, const TLook& look = {});

    int ItemCount() const;
    AnsiString Item(int index) const;
    void AddItem(const AnsiString& text);
    void ClearItems();
    bool TabStop() const override { return true; }
    HBRUSH ControlColor(HDC dc) override;

    TKeyPressEvent OnKeyPress;

protected:
    void HandleCreated() override;

private:
    static LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);

    // The items; the window's list follows them.
    std::vector<AnsiString> items_;
};

// A button with a check mark: the base of radio buttons and check boxes.
class TCheckButton : public TControl {
public:
    bool Checked() const;
    bool TabStop() const override { return true; }

protected:
    TCheckButton(TWinControl* parent, const char* name, TBounds bounds, const AnsiString& caption, const TLook& look,
                 DWORD style);
    // Sets the mark; true when it changed.
    bool SetMark(bool checked);
    void HandleCreated() override;

private:
    bool checked_ = false;  // until the window exists
};

// A radio button; checking one unchecks the others of the same parent.
class TRadioButton : public TCheckButton {
public:
    TRadioButton(TWinControl* parent, const char* name, TBounds bounds, const AnsiString& caption,
                 const TLook& look = {});
    // Checking runs OnClick when the state changes.
    void SetChecked(bool checked);
    bool TabStop() const override;

protected:
    void Command(WORD code) override;

private:
    // The radio buttons of the same parent, this one included, in their order.
    std::vector<TRadioButton*> Group() const;
};

class TCheckBox : public TCheckButton {
public:
    TCheckBox(TWinControl* parent, const char* name, TBounds bounds, const AnsiString& caption, const TLook& look = {});
    // A change of the mark runs OnClick.
    void SetChecked(bool checked);

protected:
    void Command(WORD code) override;
};
