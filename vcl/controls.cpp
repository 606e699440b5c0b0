/*
 * Makes, binds and drives the windows behind controls, and keeps the fonts, brushes and tooltips
 * they share. A table from window to control and former procedure ties this together: the creation
 * hook fills it, ControlProc and CallOwnProc consult it as messages arrive, and WM_NCDESTROY
 * removes the entry. Notifications that Windows sends to a container go back through the same
 * table to the child they concern. Accessors choose between members and window by testing handle_,
 * so the order in which CreateHandle sets and clears things matters.
 */
#include "vcl/controls.h"

#include <commctrl.h>

#include <map>
#include <unordered_map>
#include <utility>

const wchar_t kDefaultFontFace[] = L"Tahoma";

namespace {

// Its value is a global atom, which the system does not free with the window; ReleaseNameAtom
// gives it back.
const wchar_t kNameProperty[]       = L"Name";
const wchar_t kHintWindowProperty[] = L"HintWindow";

// A window bound to its control (null once the control has gone) and the
// procedure that ours was put in front of.
struct WindowBinding {
    TControl* control;
    WNDPROC ownProc;
};

// Looked up at every message, so kept in the process rather than in window properties.
std::unordered_map<HWND, WindowBinding>& Bindings() {
    static std::unordered_map<HWND, WindowBinding> bindings;
    return bindings;
}

// The control whose window CreateWindowExW is making on this thread.
thread_local TControl* creating = nullptr;

// Binds the windows made while the outermost one lives.
class CreationHook {
public:
    explicit CreationHook(HOOKPROC procedure) {
        // Controls made from HandleCreated nest inside their form's hook: depth_ goes 0, 1, 2 and
        // back, and the one system hook set at the first step serves them all.
        if (depth_++ == 0) hook_ = SetWindowsHookExW(WH_CBT, procedure, nullptr, GetCurrentThreadId());
    }
    ~CreationHook() {
        if (--depth_ == 0) UnhookWindowsHookEx(hook_);
    }
    CreationHook(const CreationHook&)            = delete;
    CreationHook& operator=(const CreationHook&) = delete;

private:
    static thread_local int depth_;
    static thread_local HHOOK hook_;
};

thread_local int CreationHook::depth_  = 0;
thread_local HHOOK CreationHook::hook_ = nullptr;

TEventErrorHandler eventErrorHandler = nullptr;

void ReleaseNameAtom(HWND window) {
    ATOM atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(RemovePropW(window, kNameProperty)));
    if (atom) GlobalDeleteAtom(atom);
}

// One tooltip window per form, made on its first hint.
HWND HintWindowOf(HWND form) {
    auto tip = static_cast<HWND>(GetPropW(form, kHintWindowProperty));
    if (tip) return tip;
    LoadCommonControls();
    tip =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetPropW(form, kHintWindowProperty, tip);
    return tip;
}

}  // namespace

void SetEventErrorHandler(TEventErrorHandler handler) { eventErrorHandler = handler; }

void SafeCall(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        if (eventErrorHandler) eventErrorHandler(error);
    }
}

void RegisterWindowClassOnce(const wchar_t* className, HBRUSH background, HICON icon) {
    WNDCLASSW windowClass{};
    if (GetClassInfoW(GetModuleHandleW(nullptr), className, &windowClass)) return;
    windowClass.lpfnWndProc   = DefWindowProcW;
    windowClass.hInstance     = GetModuleHandleW(nullptr);
    windowClass.hCursor       = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.hIcon         = icon;
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
}

void LoadCommonControls() {
    // The static's initialiser runs at the first call only, so a failed load is not tried again.
    // The library is left loaded, because its window classes must outlast the windows made from
    // them.
    static const bool loaded = [] {
        HMODULE library = LoadLibraryW(L"comctl32.dll");
        auto initialize = reinterpret_cast<BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*)>(
            GetProcAddress(library, "InitCommonControlsEx"));
        INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_UPDOWN_CLASS | ICC_WIN95_CLASSES};
        return initialize && initialize(&classes);
    }();
    (void)loaded;
}

HBRUSH SolidBrush(COLORREF color) {
    static std::map<COLORREF, HBRUSH> brushes;
    // A new key starts with a null brush, which is then filled in; if creation fails the null
    // stays and the next call tries again. Callers share the handle and must not delete it.
    auto& brush = brushes[color];
    if (!brush) brush = CreateSolidBrush(color);
    return brush;
}

HFONT SharedFont(int height, bool bold) {
    static std::map<std::pair<int, bool>, HFONT> fonts;
    HFONT& font = fonts[{height, bold}];
    if (!font)
        font = CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                           kDefaultFontFace);
    return font;
}

int ScreenPixelsPerInch() {
    HDC screen = GetDC(nullptr);
    int dpi    = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

TControl::TControl(TWinControl* parent, const char* name, TBounds bounds, const TLook& look)
    : look_(look), name_(name), parent_(parent), designBounds_(bounds) {
    // The kind's own constructor has not run yet, so a virtual call on the control from
    // AddComponent would reach the base versions.
    if (parent_) parent_->AddComponent(this);
}

// From here on the control's windows get their own procedures only.
TControl::~TControl() {
    // The derived parts are gone by now, and DestroyWindow below sends messages at once; a binding
    // still naming the control would lead them into an object half destroyed. The whole table is
    // searched because BindWindow may have given the control more than one window.
    for (auto& [window, binding] : Bindings())
        if (binding.control == this) binding.control = nullptr;
    if (handle_) DestroyWindow(handle_);
}

TForm* TControl::OwnerForm() const { return parent_->OwnerForm(); }

// The form's window comes first: making it makes the windows of all its controls.
HWND TControl::Handle() const {
    if (!handle_) {
        if (parent_) parent_->Handle();
        const_cast<TControl*>(this)->CreateHandle();
    }
    return handle_;
}

// Keeps the className pointer and not a copy, so the string must outlive the control. When the
// parent's window exists, the window is made inside the running constructor, where virtual calls
// such as HandleCreated stop at that constructor's class: the state they read must be set before
// this call.
void TControl::CreateWindowOf(const wchar_t* className, DWORD style, DWORD exStyle) {
    className_ = className;
    style_     = style;
    exStyle_   = exStyle;
    if (parent_ && parent_->HandleAllocated()) Handle();
}

// One hook binds a form's window and those of its controls, made in HandleCreated.
void TControl::CreateHandle() {
    if (handle_ || !className_) return;
    const CreationHook hook(BindOnCreation);
    DWORD style = style_ | (parent_ ? WS_CHILD | WS_VISIBLE : 0) | (look_.Disabled ? WS_DISABLED : 0);
    PrepareWindowClass();
    HWND parent = parent_ ? parent_->Handle() : nullptr;
    // The text goes in with the window: an edit box raises no change for it.
    TControl* outer = std::exchange(creating, this);
    // The result is not needed: the hook has stored the handle in handle_ before the first
    // message, so WindowProc can use it during creation.
    CreateWindowExW(exStyle_, className_, text_.c_str(), style, designBounds_.Left, designBounds_.Top,
                    designBounds_.Width, designBounds_.Height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Also takes this control out of creating when the window failed before the hook ran, so that
    // the next window is not bound to it.
    creating = outer;
    if (!handle_) return;
    SetPropW(handle_, kNameProperty,
             reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(GlobalAddAtomW(ToWide(name_).c_str()))));
    ApplyFont();
    if (!text_.empty() && WideText() != text_) SetWindowTextW(handle_, text_.c_str());
    text_.clear();
    HandleCreated();
    if (!hint_.empty()) ApplyHint();
}

// The first window made after the control was named is its own; the windows
// that one makes while it is being created (a combo box's parts) are not.
LRESULT CALLBACK TControl::BindOnCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && creating) {
        TControl* control = std::exchange(creating, nullptr);
        control->handle_  = reinterpret_cast<HWND>(wParam);
        BindWindow(control->handle_, control, ControlProc);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A window may be bound only once: a second call would record our procedure as the window's own,
// and CallOwnProc would then call it in an endless loop.
void BindWindow(HWND window, TControl* control, WNDPROC procedure) {
    auto own =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
    Bindings()[window] = {control, own};
}

LRESULT CallOwnProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto binding = Bindings().find(window);
    if (binding == Bindings().end()) return DefWindowProcW(window, message, wParam, lParam);
    // Copied out because the entry is erased before the call at WM_NCDESTROY, and because the
    // procedure may make or destroy other windows and so change the table.
    WNDPROC own = binding->second.ownProc;
    if (message == WM_NCDESTROY) Bindings().erase(binding);
    return CallWindowProcW(own, window, message, wParam, lParam);
}

// A window whose control has gone gets its own procedure only.
LRESULT CALLBACK TControl::ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TControl* control = FromHandle(window);
    auto own          = [&] { return CallOwnProc(window, message, wParam, lParam); };
    // Done before the control is looked at, so that the atom is also released for a window whose
    // control has gone.
    if (message == WM_NCDESTROY) ReleaseNameAtom(window);
    if (!control) return own();
    const LRESULT result = GuardedProc([&] { return control->WindowProc(message, wParam, lParam); }, own);
    // Comes after WindowProc, whose DefaultProc still finds the window through handle_. The
    // control must therefore outlive its handling of this message.
    if (message == WM_NCDESTROY) control->handle_ = nullptr;
    return result;
}

LRESULT TControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefaultProc(message, wParam, lParam);
}

LRESULT TControl::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return CallOwnProc(handle_, message, wParam, lParam);
}

TControl* TControl::FromHandle(HWND window) {
    auto binding = Bindings().find(window);
    return binding == Bindings().end() ? nullptr : binding->second.control;
}

AnsiString TControl::Caption() const { return FromWide(WideText()); }

std::wstring TControl::WideText() const {
    if (!handle_) return text_;
    int length = GetWindowTextLengthW(handle_);
    // The extra place is for the terminating null, which resize drops again: for "abc" the buffer
    // has 4 characters and GetWindowTextW returns 3.
    std::wstring text(length + 1, L'\0');
    text.resize(GetWindowTextW(handle_, text.data(), length + 1));
    return text;
}

void TControl::SetCaption(const AnsiString& text) { SetWideText(ToWide(text)); }

void TControl::SetWideText(const std::wstring& text) {
    if (WideText() == text) return;
    if (handle_) {
        SetWindowTextW(handle_, text.c_str());
    } else {
        text_ = text;
        KeptTextChanged();
    }
    AdjustSize();
}

bool TControl::Enabled() const { return handle_ ? IsWindowEnabled(handle_) : !look_.Disabled; }

void TControl::SetEnabled(bool enabled) {
    look_.Disabled = !enabled;
    if (handle_) EnableWindow(handle_, enabled);
}

// A window not made yet belongs to a form never shown.
bool TControl::Visible() const { return handle_ && IsWindowVisible(handle_); }
// Without the handle_ test a control with no window would count as focused whenever GetFocus
// returns null.
bool TControl::Focused() const { return handle_ && GetFocus() == handle_; }
void TControl::SetFocus() { ::SetFocus(Handle()); }

TBounds TControl::Bounds() const {
    if (!handle_) return designBounds_;
    RECT rect;
    GetWindowRect(handle_, &rect);
    if (parent_) MapWindowPoints(nullptr, GetParent(handle_), reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void TControl::SetBounds(TBounds bounds) {
    designBounds_ = bounds;
    if (handle_) MoveWindow(handle_, bounds.Left, bounds.Top, bounds.Width, bounds.Height, TRUE);
}

int TControl::ClientHeight() const {
    RECT rect{};
    if (handle_) {
        GetClientRect(handle_, &rect);
        return rect.bottom;
    }
    // An empty rectangle grows to just the frame's thickness. If the frame takes 1 pixel above and
    // below, it runs from -1 to 1, and a design height of 21 leaves 19.
    AdjustWindowRectEx(&rect, style_ | (parent_ ? WS_CHILD : 0), FALSE, exStyle_);
    return designBounds_.Height - (rect.bottom - rect.top);
}

void TControl::SetFontHeight(int pixels) {
    look_.FontHeight = pixels;
    if (handle_) ApplyFont();
    AdjustSize();
    if (handle_) InvalidateRect(handle_, nullptr, TRUE);
}

int TControl::FontSize() const {
    int height = look_.FontHeight ? -look_.FontHeight : kDefaultFontHeight;
    // At 96 pixels per inch a height of 13 gives 9.75, which MulDiv rounds to 10; SetFontSize(10)
    // gives 13.33 and so 13 again. The default height of -11 gives 8.
    return MulDiv(-height, 72, ScreenPixelsPerInch());
}

void TControl::SetFontSize(int points) { SetFontHeight(MulDiv(points, ScreenPixelsPerInch(), 72)); }

// A window not on show is painted whole when it shows: it is not redrawn for its font.
void TControl::ApplyFont() {
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), IsWindowVisible(handle_));
}

HFONT TControl::Font() const {
    return SharedFont(look_.FontHeight ? -look_.FontHeight : kDefaultFontHeight, look_.Bold);
}

void TControl::SetHint(const AnsiString& hint) {
    hint_ = hint;
    if (handle_) ApplyHint();
}

void TControl::ApplyHint() {
    std::wstring text = ToWide(hint_);
    HWND form         = GetAncestor(handle_, GA_ROOT);
    TTTOOLINFOW tool{};
    tool.cbSize   = sizeof(tool);
    // uId is the control's window and not a number, and the tooltip watches that window's mouse
    // messages itself, so nothing has to be relayed to it.
    tool.uFlags   = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd     = form;
    tool.uId      = reinterpret_cast<UINT_PTR>(handle_);
    tool.lpszText = text.data();
    SendMessageW(HintWindowOf(form), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TControl::AdjustSize() {}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::Command(WORD) {}
LRESULT TControl::Notify(NMHDR*) { return 0; }

HBRUSH TControl::ControlColor(HDC dc) {
    if (look_.Color != clDefault) SetTextColor(dc, look_.Color);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
}

bool ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_COMMAND:
            // Commands from menus and accelerators carry a null window here, so no child is found
            // and the container handles them.
            if (TControl* child = TControl::FromHandle(reinterpret_cast<HWND>(lParam))) {
                SafeCall([&] { child->Command(HIWORD(wParam)); });
                result = 0;
                return true;
            }
            return false;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (TControl* child = TControl::FromHandle(header->hwndFrom)) {
                // The answer if Notify raises: the message still counts as handled.
                result = 0;
                SafeCall([&] { result = child->Notify(header); });
                return true;
            }
            return false;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            if (TControl* child = TControl::FromHandle(reinterpret_cast<HWND>(lParam))) {
                HBRUSH brush = child->ControlColor(reinterpret_cast<HDC>(wParam));
                if (!brush) return false;
                result = reinterpret_cast<LRESULT>(brush);
                return true;
            }
            return false;
        default:
            return false;
    }
}
