/*
 * Draws a small open-folder bitmap in memory and shows it on a native push button. The constructor
 * makes the picture before the window, so that it is ready when HandleCreated hands it to the
 * control. A click notification from the control ends in Click.
 */
#include "vcl/buttons.h"

namespace {

constexpr int kPictureSize  = 16;
constexpr COLORREF kOutline = RGB(128, 96, 0);
constexpr COLORREF kBack    = RGB(224, 176, 48);
constexpr COLORREF kFront   = RGB(255, 224, 96);

void FillShape(HDC dc, const POINT* corners, int count, COLORREF fill) {
    HBRUSH brush     = CreateSolidBrush(fill);
    HPEN pen         = CreatePen(PS_SOLID, 1, kOutline);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen   = SelectObject(dc, pen);
    Polygon(dc, corners, count);
    // The old objects go back first, because GDI does not delete a pen or brush properly while it
    // is selected.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

// A folder with its tab at the top left and its front flap tilted open.
HBITMAP OpenFolderPicture() {
    HDC screen      = GetDC(nullptr);
    HDC dc          = CreateCompatibleDC(screen);
    // Made from the screen's context: a new memory context holds a monochrome bitmap, and one
    // compatible with it would have no colours.
    HBITMAP picture = CreateCompatibleBitmap(screen, kPictureSize, kPictureSize);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, picture);
    RECT all{0, 0, kPictureSize, kPictureSize};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    const POINT back[]  = {{1, 2}, {5, 2}, {6, 3}, {12, 3}, {12, 13}, {1, 13}};
    const POINT front[] = {{4, 7}, {15, 7}, {12, 13}, {1, 13}};
    FillShape(dc, back, 6, kBack);
    FillShape(dc, front, 4, kFront);
    SelectObject(dc, old);
    DeleteDC(dc);
    return picture;
}

}  // namespace

TSpeedButton::TSpeedButton(TWinControl* parent, const char* name, TBounds bounds)
    : TControl(parent, name, bounds, {}), picture_(OpenFolderPicture()) {
    CreateWindowOf(L"Button", BS_PUSHBUTTON | BS_BITMAP | BS_FLAT);
}

// The control does not take over a bitmap set with BM_SETIMAGE, so it is deleted here.
TSpeedButton::~TSpeedButton() { DeleteObject(picture_); }

void TSpeedButton::HandleCreated() {
    SendMessageW(handle_, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture_));
}

void TSpeedButton::Command(WORD code) {
    if (code == BN_CLICKED) Click();
}
