/*
 * Wraps the native up-down control and reports a click after its position has moved. Until the
 * window exists position_ holds the value; HandleCreated passes it on with the range, and from
 * then on the control is asked. Notify records the direction, and WindowProc calls OnClick after
 * the default handling.
 */
#include "vcl/comctrls.h"

#include <commctrl.h>

#include <algorithm>

TUpDown::TUpDown(TWinControl* parent, const char* name, TBounds bounds, int16_t min, int16_t max, int position)
    : TControl(parent, name, bounds, {}), min_(min), max_(max), position_(min) {
    SetPosition(position);
    CreateWindowOf(UPDOWN_CLASSW, 0);
}

void TUpDown::PrepareWindowClass() { LoadCommonControls(); }

void TUpDown::HandleCreated() {
    SendMessageW(handle_, UDM_SETRANGE32, min_, max_);
    // One step of 1 from the first second on, so holding the button does not speed up.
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
    // In a range of 0 to 100, 70000 is first cut to 4464 and then limited to 100.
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
        // Cleared before the call, so messages reaching the control while OnClick runs do not
        // report the same click again.
        pressed_.reset();
        if (OnClick) SafeCall([&] { OnClick(this, button); });
    }
    return result;
}
