// The timer.
#pragma once

#include "vcl/controls.h"

// Its ticks arrive as messages of the thread that enabled it.
class TTimer : public TObject {
public:
    TTimer(const char* name, UINT interval, bool enabled = false);
    ~TTimer() override;

    bool Enabled() const { return id_ != 0; }
    void SetEnabled(bool enabled);

    TNotifyEvent OnTimer;

private:
    AnsiString name_;
    UINT interval_;
    UINT_PTR id_ = 0;  // the system's timer while enabled
};
