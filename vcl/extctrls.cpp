#include "vcl/extctrls.h"

#include <unordered_map>

namespace {

// The enabled timers by the ids the system gave them.
std::unordered_map<UINT_PTR, TTimer*>& Running() {
    static std::unordered_map<UINT_PTR, TTimer*> running;
    return running;
}

// A tick queued before its timer was disabled finds no timer.
void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    auto running = Running().find(id);
    if (running == Running().end()) return;
    TTimer* timer = running->second;
    if (timer->OnTimer) SafeCall([timer] { timer->OnTimer(timer); });
}

}  // namespace

TTimer::TTimer(const char* name, UINT interval, bool enabled) : name_(name), interval_(interval) {
    SetEnabled(enabled);
}

TTimer::~TTimer() { SetEnabled(false); }

void TTimer::SetEnabled(bool enabled) {
    if (enabled == Enabled()) return;
    if (enabled) {
        id_            = SetTimer(nullptr, 0, interval_, Tick);
        Running()[id_] = this;
    } else {
        KillTimer(nullptr, id_);
        Running().erase(id_);
        id_ = 0;
    }
}
