// The display set-up of the scripts: what Wine needs to draw the windows' frames.
#include <gtest/gtest.h>
#include <windows.h>

namespace {

// The face that a symbol font of this name really gets on the screen.
std::wstring SymbolFaceChosenFor(const wchar_t* face) {
    HFONT font     = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SYMBOL_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
    HDC screen     = GetDC(nullptr);
    HGDIOBJ before = SelectObject(screen, font);
    wchar_t chosen[LF_FACESIZE] = {};
    GetTextFaceW(screen, LF_FACESIZE, chosen);
    SelectObject(screen, before);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return chosen;
}

// Wine draws the minimise, maximise and close buttons as the letters "0", "1"
// and "r" of this symbol font; any other face shows the letters themselves.
TEST(DisplayTest, CaptionButtonFontIsThere) { EXPECT_EQ(SymbolFaceChosenFor(L"Marlett"), L"Marlett"); }

}  // namespace
