// Controls of the class-library layer: the common base of every window
// component, fonts and colours, and the one dispatch path of events.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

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

// Runs an event handler; an exception that escapes it goes to the application's error box.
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

// A control's window is made together with its form's window, when one of
// them is first needed (shown, or asked for its handle); until then the
// control keeps its text, state and font itself.
class TControl : public TObject {
public:
    TControl(TWinControl* parent, const char* name, TBounds bounds, const TLook& look);
    ~TControl() override;

    const AnsiString& Name() const { return name_; }
    // The window, made with the form's windows when they do not exist yet.
    HWND Handle() const;
    bool HandleAllocated() const { return handle_ != nullptr; }
    // Runs a step on the window now, or once it has been made.
    void WhenCreated(std::function<void()> step);
    TWinControl* Parent() const { return parent_; }
    TForm* OwnerForm() const;

    AnsiString Caption() const;
    // Sets the window text when it differs from the current one.
    void SetCaption(const AnsiString& text);
    AnsiString Text() const { return Caption(); }
    void SetText(const AnsiString& text) { SetCaption(text); }

    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    bool Focused() const;
    void SetFocus();
    TBounds Bounds() const;
    void SetBounds(TBounds bounds);

    int FontHeight() const { return look_.FontHeight; }
    void SetFontHeight(int pixels);
    // Font size in points, as the class library reckons it from the height.
    int FontSize() const;
    void SetFontSize(int points);
    TColor FontColor() const { return look_.Color; }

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
    // Makes sure the window class exists before the window is made.
    virtual void PrepareWindowClass() {}
    // Sets up a window just made from what the control kept.
    virtual void HandleCreated() {}
    // Whether a text set before the window exists is kept until it is made;
    // false for kinds whose text changes raise events.
    virtual bool KeepsTextUntilCreated() const { return true; }
    // The text before the window exists.
    void SetDesignText(const AnsiString& text) { text_ = text; }
    // Subclassing: controls that need their own messages override this.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);
    void Subclass();
    void ApplyFont();
    HFONT Font() const { return font_; }
    virtual void AdjustSize();
    void Click();

    TLook look_;
    HWND handle_ = nullptr;

private:
    friend class TForm;
    // Makes the window from the declaration and what was kept.
    void CreateHandle();
    // Lets FromHandle find the control by its window.
    void RememberWindow();

    static LRESULT CALLBACK ControlProc(HWND, UINT, WPARAM, LPARAM);

    AnsiString name_;
    TWinControl* parent_;
    TBounds designBounds_;
    HFONT font_               = nullptr;
    const wchar_t* className_ = nullptr;
    DWORD style_              = 0;
    DWORD exStyle_            = 0;
    AnsiString text_;
    std::vector<std::function<void()>> pendingSteps_;
};

// A control that holds other controls.
class TWinControl : public TControl {
public:
    using TControl::TControl;
    HWND ClientHandle() const { return Handle(); }
};

// Puts a procedure of ours in front of a window's own; the window's own
// procedure is kept with the window.
void SubclassWindow(HWND window, WNDPROC procedure);
// Runs the window's own procedure that SubclassWindow put ours in front of.
LRESULT CallOwnProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Forwards WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR* and WM_DRAWITEM of a container to
// the child's wrapper; true when the message was a child's.
bool ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Registers a window class of the layer once; later calls do nothing.
void RegisterWindowClassOnce(const wchar_t* className, WNDPROC procedure, HBRUSH background = nullptr,
                             HICON icon = nullptr);

// One cached brush per colour.
HBRUSH SolidBrush(COLORREF color);
// One cached font of the layer's face per height and weight.
HFONT SharedFont(int height, bool bold);
// The layer's default font face and height.
constexpr int kDefaultFontHeight = -11;
extern const wchar_t kDefaultFontFace[];
// Screen pixels per inch for point sizes.
int ScreenPixelsPerInch();
