// The timer.
#pragma once

#include "vcl/controls.h"

class TTimer : public TObject {
public:
    TTimer(const char* name, UINT interval, bool enabled = false);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    TNotifyEvent OnTimer;

private:
    static LRESULT CALLBACK TimerWindowProc(HWND, UINT, WPARAM, LPARAM);
    static HWND TimerWindow();

    AnsiString name_;
    UINT interval_;
    bool enabled_ = false;
};
