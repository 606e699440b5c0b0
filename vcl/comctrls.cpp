#include "vcl/comctrls.h"

#include <commctrl.h>

#include <algorithm>

#include "vcl/forms.h"

namespace {

const wchar_t kHintWindowProperty[] = L"HintWindow";

// Loads the common controls' library, which is large, when its first window is made.
void LoadCommonControls() {
    static const bool loaded = [] {
        HMODULE library = LoadLibraryW(L"comctl32.dll");
        auto initialize = reinterpret_cast<BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*)>(
            GetProcAddress(library, "InitCommonControlsEx"));
        INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_UPDOWN_CLASS | ICC_WIN95_CLASSES};
        return initialize && initialize(&classes);
    }();
    (void)loaded;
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

TUpDown::TUpDown(TWinControl* parent, const char* name, TBounds bounds, int16_t min, int16_t max, int position)
    : TControl(parent, name, bounds, {}), min_(min), max_(max), position_(min) {
    SetPosition(position);
    CreateWindowOf(UPDOWN_CLASSW, 0);
}

void TUpDown::PrepareWindowClass() { LoadCommonControls(); }

void TUpDown::HandleCreated() {
    SendMessageW(handle_, UDM_SETRANGE32, min_, max_);
    UDACCEL step{0, 1};
    SendMessageW(handle_, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));
    SendMessageW(handle_, UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(position_), 0));
}

int16_t TUpDown::Position() const {
    return handle_ ? static_cast<int16_t>(LOWORD(SendMessageW(handle_, UDM_GETPOS, 0, 0))) : position_;
}

// As the control does: the value's low 16 bits, kept within the range.
void TUpDown::SetPosition(int32_t value) {
    if (handle_) {
        SendMessageW(handle_, UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(value), 0));
        return;
    }
    position_ = std::clamp(static_cast<int16_t>(value), min_, max_);
}

// The control asks its parent before it moves; the click is due once it has moved.
LRESULT TUpDown::Notify(NMHDR* header) {
    if (header->code == UDN_DELTAPOS) {
        int delta = reinterpret_cast<NMUPDOWN*>(header)->iDelta;
        if (delta != 0) pressed_ = delta > 0 ? TUDBtnType::btNext : TUDBtnType::btPrev;
    }
    return 0;
}

LRESULT TUpDown::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = DefaultProc(message, wParam, lParam);
    if (pressed_) {
        TUDBtnType button = *pressed_;
        pressed_.reset();
        if (OnClick) SafeCall([&] { OnClick(this, button); });
    }
    return result;
}

void SetHint(TControl* control, const AnsiString& hint) {
    control->WhenCreated([control, hint] {
        std::wstring text = ToWide(hint);
        HWND form         = control->OwnerForm()->Handle();
        TTTOOLINFOW tool{};
        tool.cbSize   = sizeof(tool);
        tool.uFlags   = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd     = form;
        tool.uId      = reinterpret_cast<UINT_PTR>(control->Handle());
        tool.lpszText = text.data();
        SendMessageW(HintWindowOf(form), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    });
}
