#include "vcl/extctrls.h"

TTimer::TTimer(const char* name, UINT interval, bool enabled) : name_(name), interval_(interval) {
    SetEnabled(enabled);
}

TTimer::~TTimer() { SetEnabled(false); }

// One hidden window receives the ticks of every timer; the timer's id is its address.
HWND TTimer::TimerWindow() {
    static HWND window = [] {
        RegisterWindowClassOnce(L"TTimerWindow", TimerWindowProc);
        return CreateWindowExW(0, L"TTimerWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                               nullptr);
    }();
    return window;
}

LRESULT CALLBACK TTimer::TimerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER) return DefWindowProcW(window, message, wParam, lParam);
    auto* timer = reinterpret_cast<TTimer*>(wParam);
    if (timer->enabled_ && timer->OnTimer) SafeCall([timer] { timer->OnTimer(timer); });
    return 0;
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    auto id  = reinterpret_cast<UINT_PTR>(this);
    if (enabled)
        SetTimer(TimerWindow(), id, interval_, nullptr);
    else
        KillTimer(TimerWindow(), id);
}
