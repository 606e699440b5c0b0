/*
 * Runs the windows and the message loop of a desktop program. A form owns its controls, creates
 * their windows after its own, and handles menu commands, focus and closing, while the application
 * object takes messages off the queue, handles Tab and Enter itself and dispatches the rest. A
 * modal box is marked by a stack object that disables the thread's visible windows and enables
 * them again when it goes. Showing a form or bringing it to the front asks whether such a box is
 * up, so a form shown meanwhile comes up blocked behind it.
 */
#include "vcl/forms.h"

#include <objbase.h>

#include "vcl/menus.h"

namespace {

// True when the window is the foreground window and no shown window stands above it.
bool InFront(HWND window) {
    if (GetForegroundWindow() != window) return false;
    for (HWND above = GetWindow(window, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV))
        if (IsWindowVisible(above)) return false;
    return true;
}

const wchar_t kFormClass[] = L"TForm";

DWORD StyleOf(TBorderStyle border) {
    return border == TBorderStyle::Dialog ? WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | DS_MODALFRAME
                                          : WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
}

// The class library's default title: the file name up to its first dot,
// every letter after the first in lower case.
AnsiString DefaultTitle() {
    std::wstring name = ToWide(ExtractFileName(ProgramFileName()));
    // Without a dot, find gives npos and the whole name stays. WORDS.V2.EXE is cut to WORDS and
    // becomes Words.
    name              = name.substr(0, name.find(L'.'));
    if (name.size() > 1) CharLowerBuffW(name.data() + 1, static_cast<DWORD>(name.size() - 1));
    return FromWide(name);
}

bool IsPushButton(HWND window) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    // The type bits are 0 for a plain push button and 1 for a default one; check boxes, radio
    // buttons and group boxes share the class but have higher values, so Enter does not press
    // them.
    return lstrcmpiW(className, L"Button") == 0 &&
           (GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK) <= BS_DEFPUSHBUTTON;
}

}  // namespace

TForm::TForm(const char* name, const AnsiString& caption, TBounds bounds, TBorderStyle border)
    : TWinControl(nullptr, name, bounds, {}) {
    SetDesignText(caption);
    CreateWindowOf(kFormClass, StyleOf(border), border == TBorderStyle::Dialog ? WS_EX_DLGMODALFRAME : 0);
}

void TForm::PrepareWindowClass() {
    // Windows takes a system colour index plus one in place of a brush handle; the one keeps index
    // 0 apart from a null brush.
    RegisterWindowClassOnce(kFormClass, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                            LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"));
}

void TForm::CreateWindows() { CreateHandle(); }

// A menu set before the window existed was only stored, and is attached here; SetMenu attaches a
// later one itself.
void TForm::HandleCreated() {
    if (menu_) menu_->AttachTo(handle_);
    for (TControl* control : components_) control->CreateHandle();
}

TForm::~TForm() {
    // The form owns the controls added to it and deletes the newest first, so a control goes
    // before those it was built upon.
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) delete *it;
}

void TForm::AddComponent(TControl* control) { components_.push_back(control); }

void TForm::Show() {
    // Only the first showing centres the form, so a place the user moved it to survives Hide and
    // Show. On a 1920 by 1080 screen an 800 by 600 form goes to 560, 240.
    if (!positioned_) {
        TBounds bounds = Bounds();
        SetBounds({(GetSystemMetrics(SM_CXSCREEN) - bounds.Width) / 2,
                   (GetSystemMetrics(SM_CYSCREEN) - bounds.Height) / 2, bounds.Width, bounds.Height});
        positioned_ = true;
    }
    // While a box is up the form appears without activation, at the bottom, and joins the
    // innermost box's list, so that box's end enables it.
    if (TTaskWindowsDisabled::Active()) {
        ShowWindow(Handle(), SW_SHOWNA);
        SetWindowPos(handle_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        TTaskWindowsDisabled::Block(handle_);
        return;
    }
    ShowWindow(Handle(), SW_SHOW);
    BringToFront();
}

// A window already in front is left as it is: the drill asks this at every answer.
void TForm::BringToFront() {
    if (TTaskWindowsDisabled::Active() || InFront(Handle())) return;
    SetForegroundWindow(handle_);
    BringWindowToTop(handle_);
}

void TForm::Hide() {
    if (handle_) ShowWindow(handle_, SW_HIDE);
}

void TForm::Close() {
    if (Application->MainForm == this)
        Application->Terminate();
    else
        Hide();
}

void TForm::SetClientSize(int width, int height) {
    RECT rect{0, 0, width, height};
    // The menu flag adds room for one menu row, so the menu must be set before this call, or its
    // row is taken from the client height.
    AdjustWindowRectEx(&rect, style_, menu_ != nullptr, exStyle_);
    designBounds_.Width  = rect.right - rect.left;
    designBounds_.Height = rect.bottom - rect.top;
    if (handle_)
        SetWindowPos(handle_, nullptr, 0, 0, designBounds_.Width, designBounds_.Height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetMenu(TMainMenu* menu) {
    menu_ = menu;
    if (handle_) menu->AttachTo(handle_);
}

void TForm::SetTabOrder(std::vector<TControl*> order) { tabOrder_ = std::move(order); }

std::vector<TControl*> TForm::TabStops() const {
    std::vector<TControl*> stops;
    for (TControl* control : tabOrder_.empty() ? components_ : tabOrder_)
        if (control->TabStop() && control->Enabled() && control->Visible()) stops.push_back(control);
    return stops;
}

void TForm::SelectNextControl(bool forward) {
    std::vector<TControl*> stops = TabStops();
    if (stops.empty()) return;
    HWND focus     = GetFocus();
    // The count of stops stands for focus on none of them; forward then starts at the first stop
    // and backward at the last.
    size_t current = stops.size();
    for (size_t i = 0; i < stops.size(); ++i)
        if (stops[i]->Handle() == focus || IsChild(stops[i]->Handle(), focus)) current = i;
    size_t next;
    if (current == stops.size())
        next = forward ? 0 : stops.size() - 1;
    else
        next = (current + (forward ? 1 : stops.size() - 1)) % stops.size();
    // Going back adds size - 1 instead of subtracting 1, which would wrap the unsigned index at 0:
    // with four stops, 0 leads to (0 + 3) % 4 = 3.
    stops[next]->SetFocus();
}

void TForm::DoCreate() {
    if (OnCreate) SafeCall([this] { OnCreate(this); });
}

void TForm::RememberFocus() {
    HWND focus = GetFocus();
    if (focus && IsChild(handle_, focus)) lastFocus_ = focus;
}

void TForm::RestoreFocus() {
    // The remembered window may have been destroyed, disabled or hidden since; then the first tab
    // stop takes the focus.
    if (lastFocus_ && IsWindow(lastFocus_) && IsWindowEnabled(lastFocus_) && IsWindowVisible(lastFocus_)) {
        ::SetFocus(lastFocus_);
        return;
    }
    std::vector<TControl*> stops = TabStops();
    if (!stops.empty()) stops.front()->SetFocus();
}

LRESULT TForm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (ReflectToChild(message, wParam, lParam, result)) return result;
    switch (message) {
        case WM_COMMAND:
            // A form blocked by a modal box takes no menu command, also none posted from outside.
            if (lParam == 0 && HIWORD(wParam) == 0 && menu_ && IsWindowEnabled(handle_))
                menu_->DispatchCommand(LOWORD(wParam));
            return 0;
        case WM_INITMENUPOPUP:
            if (menu_) menu_->DispatchPopup(reinterpret_cast<HMENU>(wParam));
            return 0;
        case WM_CLOSE:
            Close();
            return 0;
        // A nonzero high word means the form is minimized, so no focus is set. The default
        // handling is skipped because it would put the focus on the form itself.
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE)
                RememberFocus();
            else if (!HIWORD(wParam))
                RestoreFocus();
            return 0;
        default:
            return DefaultProc(message, wParam, lParam);
    }
}

namespace {

// The box that is up, the innermost when one box opens another.
thread_local TTaskWindowsDisabled* innermostBox = nullptr;

}  // namespace

TTaskWindowsDisabled::TTaskWindowsDisabled() : active_(GetActiveWindow()), outer_(innermostBox) {
    // The box passes itself along, since innermostBox still names the outer box here. The active
    // window was read before, as disabling may change it.
    EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(this));
    innermostBox = this;
}

TTaskWindowsDisabled::~TTaskWindowsDisabled() {
    innermostBox = outer_;
    // Windows are enabled before the activation, which a disabled window would fail. Boxes must
    // end in the reverse order of their making.
    for (HWND window : disabled_) EnableWindow(window, TRUE);
    if (active_ && IsWindowVisible(active_) && IsWindowEnabled(active_)) SetActiveWindow(active_);
}

BOOL CALLBACK TTaskWindowsDisabled::DisableOne(HWND window, LPARAM self) {
    if (IsWindowVisible(window)) Block(window, *reinterpret_cast<TTaskWindowsDisabled*>(self));
    return TRUE;
}

bool TTaskWindowsDisabled::Active() { return innermostBox != nullptr; }

void TTaskWindowsDisabled::Block(HWND window) {
    if (innermostBox) Block(window, *innermostBox);
}

void TTaskWindowsDisabled::Block(HWND window, TTaskWindowsDisabled& box) {
    // A window already disabled is not listed, so an inner box's end leaves the outer box's
    // windows blocked.
    if (!IsWindowEnabled(window)) return;
    EnableWindow(window, FALSE);
    box.disabled_.push_back(window);
}

static TApplication applicationInstance;
TApplication* Application = &applicationInstance;

TApplication::TApplication() : Title(DefaultTitle()) {
    SetEventErrorHandler([](const std::exception& error) { Application->ShowException(error); });
}

void TApplication::Initialize() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

void TApplication::Run() {
    if (MainForm) MainForm->Show();
    MSG message;
    while (!terminated_) {
        // Zero means a quit message and -1 an error; both end the loop.
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) break;
        Dispatch(message);
    }
}

void TApplication::ProcessMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // The quit message is taken off the queue here, so the flag carries it on to Run.
        if (message.message == WM_QUIT) {
            terminated_ = true;
            continue;
        }
        Dispatch(message);
    }
}

void TApplication::WaitForMessages(DWORD milliseconds) {
    // MWMO_INPUTAVAILABLE also returns for input already seen but still queued; without it the
    // wait would last until something new came.
    MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

// No quit message: it would end a modal box that happens to be open.
void TApplication::Terminate() {
    terminated_ = true;
    // Run may be asleep in GetMessageW; the empty message wakes it to test the flag.
    if (MainForm) PostMessageW(MainForm->Handle(), WM_NULL, 0, 0);
}

void TApplication::Dispatch(MSG& message) {
    // This comes before TranslateMessage, so a handled Tab or Enter leaves no character message
    // behind.
    if (HandleDialogKey(message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

// Tab and Shift+Tab move between a form's controls; Enter on a focused button presses it.
bool TApplication::HandleDialogKey(const MSG& message) {
    if (message.message != WM_KEYDOWN) return false;
    TControl* control = TControl::FromHandle(message.hwnd);
    if (!control) return false;
    if (message.wParam == VK_TAB) {
        // GetKeyState is negative while Shift is down, so zero or more means forward.
        control->OwnerForm()->SelectNextControl(GetKeyState(VK_SHIFT) >= 0);
        return true;
    }
    if (message.wParam == VK_RETURN && IsPushButton(message.hwnd)) {
        SendMessageW(message.hwnd, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

void TApplication::ShowException(const std::exception& error) {
    // The message box has no owner window, so this object blocks the forms, including one shown
    // while the box is up.
    const TTaskWindowsDisabled blocked;
    MessageBoxW(nullptr, ToWide(WithFullStop(error.what())).c_str(), ToWide(Title).c_str(),
                MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

// Ends the process without unwinding the stack: destructors of local objects do not run, so files
// must be closed before.
void HaltProgram() { ExitProcess(0); }
