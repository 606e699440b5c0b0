// The speed button.
#pragma once

#include "vcl/controls.h"

// A small flat button that shows a 16 x 16 picture of an open folder and no
// caption; it takes no focus.
class TSpeedButton : public TControl {
public:
    TSpeedButton(TWinControl* parent, const char* name, TBounds bounds);
    ~TSpeedButton() override;

protected:
    void HandleCreated() override;
    void Command(WORD code) override;

private:
    HBITMAP picture_;
};
