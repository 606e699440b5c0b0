// Forms and the application object.
#pragma once

#include <memory>
#include <vector>

#include "vcl/controls.h"

class TMainMenu;

enum class TBorderStyle { Sizeable, Dialog };

// A top-level window without an owner: the forms stand in the order they were
// last brought to the front.
class TForm : public TWinControl {
public:
    // bounds: the outer size (Width, Height); the form is centred on the screen.
    TForm(const char* name, const AnsiString& caption, TBounds bounds, TBorderStyle border = TBorderStyle::Sizeable);
    ~TForm() override;

    // Shows it and brings it to the front; while a modal box is up, it is shown
    // behind the other windows and blocked with them.
    void Show();
    void Hide();
    // Makes it the active window, above the others, unless a modal box is up.
    void BringToFront();
    // The close box: the main form ends the application, any other form is hidden.
    void Close();
    void SetClientSize(int width, int height);

    void AddComponent(TControl* control) override;
    TForm* OwnerForm() const override { return const_cast<TForm*>(this); }
    const std::vector<TControl*>& Components() const { return components_; }
    // Keeps a component that is no window (timer, menu, player) until the form goes.
    template <class T>
    T* Own(T* component) {
        owned_.emplace_back(component);
        return component;
    }
    // Attaches the menu and builds its bar from the items declared so far.
    void SetMenu(TMainMenu* menu);
    TMainMenu* Menu() const { return menu_; }
    // The order of Tab among the form's controls; by default their order of creation.
    void SetTabOrder(std::vector<TControl*> order);
    void SelectNextControl(bool forward);
    // Runs the creation handler; the application calls it once the global instance is set.
    void DoCreate();
    // Makes the form's window and those of its controls, unless they exist.
    void CreateWindows();

    TNotifyEvent OnCreate;

protected:
    void PrepareWindowClass() override;
    void HandleCreated() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<TControl*> TabStops() const;
    void RememberFocus();
    void RestoreFocus();

    std::vector<TControl*> components_;
    std::vector<std::unique_ptr<TObject>> owned_;
    std::vector<TControl*> tabOrder_;
    TMainMenu* menu_ = nullptr;
    HWND lastFocus_  = nullptr;
    bool positioned_ = false;
};

// While it lives a modal box of the system is up (a message box, the input box,
// the folder picker): every shown window of the program is disabled, as are
// the forms shown meanwhile. At its end they are enabled again and the window
// that was active before is active again.
class TTaskWindowsDisabled {
public:
    TTaskWindowsDisabled();
    ~TTaskWindowsDisabled();
    TTaskWindowsDisabled(const TTaskWindowsDisabled&)            = delete;
    TTaskWindowsDisabled& operator=(const TTaskWindowsDisabled&) = delete;

    // True while a box is up.
    static bool Active();
    // Blocks a window shown while a box is up, until the box goes.
    static void Block(HWND window);

private:
    static BOOL CALLBACK DisableOne(HWND window, LPARAM self);
    static void Block(HWND window, TTaskWindowsDisabled& box);

    HWND active_;
    std::vector<HWND> disabled_;
    TTaskWindowsDisabled* outer_;
};

class TApplication {
public:
    TApplication();
    // COM on the window thread; the common controls are loaded with the first
    // window that needs them.
    void Initialize();
    // Creates a form, sets the caller's instance, then runs its creation handler.
    // The first form created is the main form: its windows are made at once.
    template <class T>
    void CreateForm(T*& instance) {
        instance = new T();
        if (!MainForm) {
            MainForm = instance;
            instance->CreateWindows();
        }
        instance->DoCreate();
    }
    // Shows the main form and handles messages until the application is terminated.
    void Run();
    void ProcessMessages();
    // Waits until a message arrives or the time has passed.
    void WaitForMessages(DWORD milliseconds);
    // Asks the message loop to end once the handler under way has returned.
    void Terminate();
    // The error box of an event whose handler raised; installed as the layer's event error handler.
    void ShowException(const std::exception& error);

    AnsiString Title;  // the program file's name, as the class library sets it
    TForm* MainForm = nullptr;

private:
    void Dispatch(MSG& message);
    bool HandleDialogKey(const MSG& message);

    bool terminated_ = false;
};

extern TApplication* Application;

// Ends the program at once with exit code 0, without close events.
[[noreturn]] void HaltProgram();
