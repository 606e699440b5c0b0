// Controls of the class-library layer: the common base of every window
// component, fonts and colours, and the one dispatch path of events.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>

#include "vcl/sysutils.h"

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;
// The character typed, as a Windows-1251 byte; setting it to 0 swallows the key.
using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;

// Colours as COLORREF values; clDefault keeps the system's colour.
enum TColor : DWORD {
    clBlack   = 0x000000,
    clRed     = 0x0000FF,
    clMaroon  = 0x000080,
    clNavy    = 0x800000,
    clWhite   = 0xFFFFFF,
    clDefault = 0xFFFFFFFF,
};

struct TBounds {
    int Left   = 0;
    int Top    = 0;
    int Width  = 0;
    int Height = 0;
};

// The settings of a component that its layout line may give besides bounds and text.
struct TLook {
    int FontHeight = 0;  // character height in pixels; 0 for the default font
    bool Bold      = false;
    TColor Color   = clDefault;  // text colour
    bool Sunken    = false;      // sunken border (static texts)
    bool Disabled  = false;
    bool AutoSize  = false;  // sized to its text (labels and static texts)
};

class TForm;
class TWinControl;

// Reports an error that escaped an event handler; the application installs it.
using TEventErrorHandler = void (*)(const std::exception& error);
void SetEventErrorHandler(TEventErrorHandler handler);

// Runs an event handler; an exception that escapes it goes to the installed handler.
void SafeCall(const std::function<void()>& handler);

// A window procedure's own handling; when it raises, the error box shows and
// the default handling runs instead.
template <class Handle, class Default>
LRESULT GuardedProc(Handle handle, Default fallback) {
    LRESULT result = 0;
    bool handled   = false;
    SafeCall([&] {
        result  = handle();
        handled = true;
    });
    return handled ? result : fallback();
}

// When a control's window is made. The main form's window and the windows of
// all its controls are made at once, as the application creates it. Any other
// form's window and those of its controls are made together, the first time
// one of them is needed: when the form is shown, or when a window itself is
// asked for (Handle(), and SetFocus, which focuses it). No other member makes a
// window. A control added to a form whose windows exist gets its window at once.
//
// A control's state before its window exists. Each piece of state (text,
// enabled, bounds, font, hint, and each kind's own: a password character, a
// mark, items, a position, a picture) is kept in a member of the control. Until
// the window exists, reads answer from the member and writes change it, raising
// the events that the same change of the window would raise (an edit's
// OnChange); when the window is made, CreateHandle and the kind's HandleCreated
// apply what the members hold. From then on the window holds the state, which
// the user may change there.
//
// How a window gets its procedure. Every window of the layer (a form's, a
// layer class's like the grid's, or a system control's) is made by
// CreateHandle and bound to its control before its first message: a creation
// hook puts ControlProc in front of the window class's own procedure and
// records both. ControlProc hands every message to the control's WindowProc,
// whose default is the class's own procedure (DefWindowProcW for the layer's
// classes). The window is forgotten at its last message, WM_NCDESTROY; a
// control that goes destroys its window.
//
// How a window class comes to exist: the kind's PrepareWindowClass, which
// CreateHandle runs before each window of the kind is made, registers the
// layer's own class once (RegisterWindowClassOnce) or loads the library that
// registers a system one.
class TControl : public TObject {
public:
    TControl(TWinControl* parent, const char* name, TBounds bounds, const TLook& look);
    ~TControl() override;

    const AnsiString& Name() const { return name_; }
    // The window, made with the form's windows when they do not exist yet.
    HWND Handle() const;
    bool HandleAllocated() const { return handle_ != nullptr; }
    TWinControl* Parent() const { return parent_; }
    // The form at the top of the control's tree.
    virtual TForm* OwnerForm() const;

    AnsiString Caption() const;
    // Sets the window text when it differs from the current one.
    void SetCaption(const AnsiString& text);
    AnsiString Text() const { return Caption(); }
    void SetText(const AnsiString& text) { SetCaption(text); }
    // The text in UTF-16 as the window holds it, also characters that
    // Windows-1251 cannot hold and Caption() replaces.
    std::wstring WideText() const;
    // Sets the text as it is, also characters that Windows-1251 cannot hold.
    void SetWideText(const std::wstring& text);

    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    bool Focused() const;
    void SetFocus();
    // Relative to the parent's client area; for a form, the outer bounds on the screen.
    TBounds Bounds() const;
    void SetBounds(TBounds bounds);

    int FontHeight() const { return look_.FontHeight; }
    void SetFontHeight(int pixels);
    // Font size in points, as the class library reckons it from the height.
    int FontSize() const;
    void SetFontSize(int points);
    TColor FontColor() const { return look_.Color; }
    // Shown in a tooltip while the mouse rests on the control.
    void SetHint(const AnsiString& hint);

    virtual bool TabStop() const { return false; }

    TNotifyEvent OnClick;

    // Reflected notifications from the parent window.
    virtual void Command(WORD code);
    virtual LRESULT Notify(NMHDR* header);
    virtual HBRUSH ControlColor(HDC dc);

    // The control that owns a window, or null.
    static TControl* FromHandle(HWND window);

protected:
    // Declares the window of the kind; called by the constructor of each kind,
    // after its text and state are set. The window is made at once when the
    // form's window exists.
    void CreateWindowOf(const wchar_t* className, DWORD style, DWORD exStyle = 0);
    // Makes sure the window class exists before the window is made; the
    // system's own classes need nothing.
    virtual void PrepareWindowClass() {}
    // Sets up a window just made from what the kind's members kept.
    virtual void HandleCreated() {}
    // The text kept before the window exists has changed: kinds whose window
    // raises an event for a new text raise it here.
    virtual void KeptTextChanged() {}
    // The text before the window exists.
    void SetDesignText(const AnsiString& text) { text_ = ToWide(text); }
    // The control's own handling of its window's messages.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The window class's own procedure.
    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The client area's height: the window's, or the one its bounds will give it.
    int ClientHeight() const;
    void ApplyFont();
    HFONT Font() const;
    // Fits the bounds to the text, in kinds sized to it; also before the window exists.
    virtual void AdjustSize();
    void Click();

    TLook look_;
    HWND handle_ = nullptr;

private:
    friend class TForm;
    // Makes the window from the declaration and what was kept.
    void CreateHandle();
    // Adds the hint to the tooltip of the form's window.
    void ApplyHint();
    static LRESULT CALLBACK BindOnCreation(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ControlProc(HWND, UINT, WPARAM, LPARAM);

    AnsiString name_;
    TWinControl* parent_;
    TBounds designBounds_;
    const wchar_t* className_ = nullptr;
    DWORD style_              = 0;
    DWORD exStyle_            = 0;
    std::wstring text_;
    AnsiString hint_;
};

// A control that holds other controls.
class TWinControl : public TControl {
public:
    using TControl::TControl;

protected:
    friend class TControl;
    // Hands a control made inside it to the form at the top, which keeps it.
    virtual void AddComponent(TControl* control) { Parent()->AddComponent(control); }
};

// Puts a procedure in front of the window's own, for a window that a control's
// system window makes itself (a combo box's edit field); FromHandle then finds
// the control. The window is forgotten when it is destroyed.
void BindWindow(HWND window, TControl* control, WNDPROC procedure);
// Runs the window's own procedure, the one the binding put ours in front of.
LRESULT CallOwnProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Forwards WM_COMMAND, WM_NOTIFY and WM_CTLCOLOR* of a container to the child's
// wrapper; true when the message was a child's.
bool ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Registers a window class of the layer once, with DefWindowProcW as its own
// procedure; later calls do nothing.
void RegisterWindowClassOnce(const wchar_t* className, HBRUSH background = nullptr, HICON icon = nullptr);
// Loads the common controls' library, which is large, and registers its classes; once.
void LoadCommonControls();

// One cached brush per colour.
HBRUSH SolidBrush(COLORREF color);
// One cached font of the layer's face per height and weight.
HFONT SharedFont(int height, bool bold);
// The layer's default font face and height.
constexpr int kDefaultFontHeight = -11;
extern const wchar_t kDefaultFontFace[];
// Screen pixels per inch for point sizes.
int ScreenPixelsPerInch();
