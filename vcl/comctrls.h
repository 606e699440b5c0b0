// Common controls: the up-down.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "vcl/controls.h"

// The arrow of an up-down: btNext raises the position, btPrev lowers it.
enum class TUDBtnType { btNext, btPrev };
using TUDClickEvent = std::function<void(TObject* sender, TUDBtnType button)>;

// An up-down attached to no edit box: a range, step 1, no wrap-around. Its
// position is 16-bit signed: a value handed to it is cut to its low 16 bits,
// and the control keeps it within the range.
class TUpDown : public TControl {
public:
    TUpDown(TWinControl* parent, const char* name, TBounds bounds, int16_t min, int16_t max, int position);

    int16_t Position() const;
    void SetPosition(int32_t value);

    // Runs after an arrow press has moved the position (or found it at the end of the range).
    TUDClickEvent OnClick;

protected:
    void PrepareWindowClass() override;
    void HandleCreated() override;
    LRESULT Notify(NMHDR* header) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int16_t min_;
    int16_t max_;
    int16_t position_;  // until the window exists
    // Set while the control handles the press that asked for the move.
    std::optional<TUDBtnType> pressed_;
};
