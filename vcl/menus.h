// The main menu and its items.
#pragma once

#include <vector>

#include "vcl/controls.h"

class TMainMenu;

class TMenuItem : public TObject {
public:
    TMenuItem(TMainMenu* menu, const char* name, const AnsiString& caption);  // an item of the bar
    TMenuItem(TMenuItem* parent, const char* name, const AnsiString& caption);

    const AnsiString& Name() const { return name_; }
    const AnsiString& Caption() const { return caption_; }
    UINT Command() const { return command_; }
    // The item's own drop-down menu, made when first asked for.
    HMENU Handle();
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Right-justifies an item of the bar, so that it and the items after it
    // stand at the bar's right end; a command stays a command. The bar is laid
    // out anew when it is next drawn.
    void RightJustify();
    // The menu that holds the item and its place in it, once the bar is built.
    HMENU ParentHandle() const { return parentHandle_; }
    int Position() const { return position_; }
    const std::vector<TMenuItem*>& Items() const { return items_; }

    TNotifyEvent OnClick;
    // Runs OnClick when the item and every item above it are enabled.
    void Click();

private:
    friend class TMainMenu;
    void Build(HMENU parent, int position);

    AnsiString name_;
    AnsiString caption_;
    TMainMenu* menu_;
    TMenuItem* parent_ = nullptr;
    UINT command_;
    HMENU handle_       = nullptr;
    HMENU parentHandle_ = nullptr;
    int position_       = -1;
    bool enabled_       = true;
    bool rightJustified_ = false;
    std::vector<TMenuItem*> items_;
};

class TMainMenu : public TObject {
public:
    explicit TMainMenu(const char* name);
    ~TMainMenu() override;

    HMENU Handle() const { return bar_; }
    HWND Window() const { return window_; }
    // Builds the bar into the form's window; each item's name becomes a window
    // property holding its command id, for automation from outside.
    void AttachTo(HWND window);
    void DispatchCommand(UINT command);
    void DispatchPopup(HMENU popup);

private:
    friend class TMenuItem;
    UINT NextCommand() { return nextCommand_++; }
    void Register(TMenuItem* item) { all_.push_back(item); }

    AnsiString name_;
    HMENU bar_        = nullptr;
    HWND window_      = nullptr;
    UINT nextCommand_ = 100;
    std::vector<TMenuItem*> items_;
    std::vector<TMenuItem*> all_;
};
