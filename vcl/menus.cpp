/*
 * Builds a window's menu bar from a tree of items and routes menu messages back to them. Items
 * enter the tree and the menu's flat list as they are constructed, AttachTo turns the tree into
 * Win32 menus, and the two dispatch methods search the flat list by command id or popup handle.
 * State set before the bar is built waits in the item until Build applies it.
 */
#include "vcl/menus.h"

TMenuItem::TMenuItem(TMainMenu* menu, const char* name, const AnsiString& caption)
    : name_(name), caption_(caption), menu_(menu), command_(menu->NextCommand()) {
    menu->items_.push_back(this);
    menu->Register(this);
}

// menu_ is declared before command_, so it is already set when the command id is drawn from it.
TMenuItem::TMenuItem(TMenuItem* parent, const char* name, const AnsiString& caption)
    : name_(name), caption_(caption), menu_(parent->menu_), parent_(parent), command_(menu_->NextCommand()) {
    parent->items_.push_back(this);
    menu_->Register(this);
}

HMENU TMenuItem::Handle() {
    if (!handle_) handle_ = CreatePopupMenu();
    return handle_;
}

void TMenuItem::Build(HMENU parent, int position) {
    parentHandle_     = parent;
    position_         = position;
    std::wstring text = ToWide(caption_);
    if (items_.empty()) {
        AppendMenuW(parent, MF_STRING, command_, text.c_str());
    } else {
        AppendMenuW(parent, MF_POPUP, reinterpret_cast<UINT_PTR>(Handle()), text.c_str());
        for (size_t i = 0; i < items_.size(); ++i) items_[i]->Build(handle_, static_cast<int>(i));
    }
    // AppendMenuW adds the item enabled and left-justified. The parent and position are known by
    // now, so both calls reach the real menu instead of returning early.
    if (!enabled_) SetEnabled(false);
    if (rightJustified_) RightJustify();
}

void TMenuItem::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!parentHandle_) return;
    EnableMenuItem(parentHandle_, position_, MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    // The bar is drawn with the window's frame and needs a redraw to show the change; a drop-down
    // is drawn when it opens.
    if (parentHandle_ == menu_->Handle()) DrawMenuBar(menu_->Window());
}

void TMenuItem::RightJustify() {
    rightJustified_ = true;
    if (!parentHandle_) return;
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask  = MIIM_FTYPE;
    // The current type is read first, so that its other flags survive the write.
    GetMenuItemInfoW(parentHandle_, position_, TRUE, &info);
    info.fType |= MFT_RIGHTJUSTIFY;
    SetMenuItemInfoW(parentHandle_, position_, TRUE, &info);
}

void TMenuItem::Click() {
    for (TMenuItem* item = this; item; item = item->parent_)
        if (!item->enabled_) return;
    if (OnClick) OnClick(this);
}

TMainMenu::TMainMenu(const char* name) : name_(name) {}

TMainMenu::~TMainMenu() {
    // all_ holds the items of every level, so each is deleted once and must come from new; the
    // items_ vectors only refer to them.
    for (TMenuItem* item : all_) delete item;
}

void TMainMenu::AttachTo(HWND window) {
    window_ = window;
    bar_    = CreateMenu();
    for (size_t i = 0; i < items_.size(); ++i) items_[i]->Build(bar_, static_cast<int>(i));
    for (TMenuItem* item : all_)
        SetPropW(window, ToWide(item->Name()).c_str(),
                 reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(item->Command())));
    SetMenu(window, bar_);
}

void TMainMenu::DispatchCommand(UINT command) {
    for (TMenuItem* item : all_)
        if (item->Command() == command) {
            SafeCall([item] { item->Click(); });
            return;
        }
}

// A drop-down opening runs its item's click, as the class library does.
void TMainMenu::DispatchPopup(HMENU popup) {
    for (TMenuItem* item : all_)
        if (item->handle_ == popup) {
            SafeCall([item] { item->Click(); });
            return;
        }
}
