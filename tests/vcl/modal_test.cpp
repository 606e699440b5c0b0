// Modal boxes block every window of the program while they are up.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "support/testsupport.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

namespace {

// A form with an edit box and a menu of one command, which it counts.
class CommandForm : public TForm {
public:
    explicit CommandForm(const char* name) : TForm(name, name, {0, 0, 300, 200}) {
        Edit1       = new TEdit(this, "Edit1", {10, 10, 100, 24}, "");
        Menu1       = Own(new TMainMenu("Menu1"));
        N1          = new TMenuItem(Menu1, "N1", "Команда");
        N1->OnClick = [this](TObject*) { ++commands; };
        SetMenu(Menu1);
    }

    void SendCommand() { SendMessageW(Handle(), WM_COMMAND, MAKEWPARAM(N1->Command(), 0), 0); }

    TEdit* Edit1;
    TMainMenu* Menu1;
    TMenuItem* N1;
    int commands = 0;
};

// Runs the step inside the modal loop of each box that comes up, then answers the box with OK.
class InsideEveryBox {
public:
    explicit InsideEveryBox(std::function<void(HWND box)> step) {
        step_ = std::move(step);
        box_  = nullptr;
    }
    ~InsideEveryBox() { step_ = nullptr; }
    InsideEveryBox(const InsideEveryBox&)            = delete;
    InsideEveryBox& operator=(const InsideEveryBox&) = delete;

private:
    static void CALLBACK RunStep(HWND, UINT, UINT_PTR timer, DWORD) {
        KillTimer(nullptr, timer);
        if (step_) step_(box_);
        PostMessageW(box_, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box_, IDOK)));
    }

    static inline std::function<void(HWND)> step_;
    static inline HWND box_;
    DialogSpy spy_{[](DialogSpy::Moment moment, HWND box) {
        if (moment != DialogSpy::Moment::Activated || box == box_) return;
        box_ = box;
        SetTimer(nullptr, 0, 0, RunStep);
    }};
};

struct Box {
    const char* name;
    std::function<void()> open;
};

// While a box is up no window takes a command and a window shown meanwhile
// stays behind it, blocked; afterwards every window is enabled again and the
// window that was active has the keyboard again.
TEST(ModalBoxTest, EveryBoxBlocksEveryWindowOfTheProgram) {
    CommandForm first("First"), second("Second"), later("Later");
    second.Show();
    first.Show();
    first.Edit1->SetFocus();
    const Box boxes[] = {
        {"ShowMessage", [] { ShowMessage("сообщение"); }},
        {"MessageBoxAnsi", [&] { MessageBoxAnsi(first.Handle(), "вопрос", "Вопрос", MB_OKCANCEL); }},
        {"InputBox", [] { InputBox("Ввод", "число", ""); }},
        {"ShowException", [] { Application->ShowException(Exception("ошибка")); }},
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.name);
        later.Hide();
        bool blocked = false, laterBehind = false;
        const InsideEveryBox inside([&](HWND dialog) {
            blocked = !IsWindowEnabled(first.Handle()) && !IsWindowEnabled(second.Handle());
            first.SendCommand();
            later.Show();
            laterBehind = later.Visible() && !IsWindowEnabled(later.Handle()) && IsAbove(dialog, later.Handle());
        });
        box.open();
        EXPECT_TRUE(blocked);
        EXPECT_EQ(0, first.commands);
        EXPECT_TRUE(laterBehind);
        for (const TForm* form : {&first, &second, &later}) EXPECT_TRUE(IsWindowEnabled(form->Handle()));
        EXPECT_EQ(first.Edit1->Handle(), GetFocus());
    }
    first.SendCommand();
    EXPECT_EQ(1, first.commands);
}

}  // namespace
