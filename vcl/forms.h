// Forms and the application object.
#pragma once

#include <vector>

#include "vcl/controls.h"

class TMainMenu;

enum class TBorderStyle { Sizeable, Dialog };

class TForm : public TWinControl {
public:
    // bounds: the outer size (Width, Height); the form is centred on the screen.
    TForm(const char* name, const AnsiString& caption, TBounds bounds, TBorderStyle border = TBorderStyle::Sizeable);
    ~TForm() override;

    void Show();  // shows it and brings it to the front
    void Hide();
    // The close box: the main form ends the application, any other form is hidden.
    void Close();
    void SetClientSize(int width, int height);

    void AddComponent(TControl* control);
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
    // Puts the windows on show that the form owns back above it; runs when one
    // of the form's windows takes the focus.
    void KeepOwnedWindowsAbove();

    TNotifyEvent OnCreate;

protected:
    void PrepareWindowClass() override;
    // The main form owns every other form: they stay above it and have no task-bar button of their own.
    HWND ParentWindow() const override;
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

class TApplication {
public:
    TApplication();
    // COM on the window thread and the common controls.
    void Initialize();
    // Creates a form, sets the caller's instance, then runs its creation handler.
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
    bool Terminated() const { return terminated_; }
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
