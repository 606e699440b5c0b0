// The driver's own reading of texts.
#include <gtest/gtest.h>
#include <windows.h>

#include "ui/driver.h"

namespace ui {
namespace {

const wchar_t kGrownText[] = L"0:00:01";

// A label whose text grew from "-" after its length was asked: it still
// answers the old length, and gives as much of the new text as fits.
LRESULT CALLBACK GrowingLabel(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETTEXTLENGTH) return 1;
    if (message == WM_GETTEXT) {
        auto* buffer = reinterpret_cast<wchar_t*>(lParam);
        lstrcpynW(buffer, kGrownText, static_cast<int>(wParam));
        return lstrlenW(buffer);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(DriverTest, TextThatGrewWhileReadIsReadWhole) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc   = GrowingLabel;
    windowClass.hInstance     = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"GrowingLabel";
    RegisterClassW(&windowClass);
    HWND label = CreateWindowW(L"GrowingLabel", L"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(ReadText(label), FromWide(kGrownText));
    DestroyWindow(label);
}

}  // namespace
}  // namespace ui
