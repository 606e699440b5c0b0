// The reference program of the start-up figures: a window of the trainer's
// size with a menu and ten static controls, and nothing else.
#include <windows.h>

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        // Makes GetMessageW return 0, which ends the loop in wWinMain and with it the process.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HMENU MakeMenu() {
    HMENU bar = CreateMenu(), popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, 1, L"Вход");
    // The bar now owns the popup, and the window that gets the bar destroys both with itself.
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"Начать");
    AppendMenuW(bar, MF_STRING, 2, L"Помощь");
    return bar;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc   = WindowProc;
    windowClass.hInstance     = instance;
    windowClass.hCursor       = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour given as a class brush needs 1 added, so that colour 0 is not taken for no
    // brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"BenchEmpty";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowW(L"BenchEmpty", L"Empty", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 470, 495,
                                nullptr, MakeMenu(), instance, nullptr);
    // Tops run from 10 to 370 in steps of 40, leaving 10 pixels between controls 30 high.
    for (int i = 0; i < 10; ++i)
        CreateWindowW(L"STATIC", L"Текст", WS_CHILD | WS_VISIBLE | SS_SUNKEN, 10, 10 + 40 * i, 200, 30, window, nullptr,
                      instance, nullptr);
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    // Above 0 rather than nonzero, since GetMessageW returns -1 on an error.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
