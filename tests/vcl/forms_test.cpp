// Forms whose windows are made when first needed, how a window is bound to its
// control, and the controls that need their windows to show their behaviour.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "support/testsupport.h"
#include "vcl/buttons.h"
#include "vcl/comctrls.h"
#include "vcl/forms.h"
#include "vcl/grids.h"
#include "vcl/image.h"
#include "vcl/stdctrls.h"

namespace {

// Joins the four numbers into one string so that two rectangles compare in a single EXPECT_EQ and
// a mismatch prints both; {121, 45, 91, 27} gives "121 45 91 27".
AnsiString BoundsText(TBounds bounds) {
    return IntToStr(bounds.Left) + " " + IntToStr(bounds.Top) + " " + IntToStr(bounds.Width) + " " +
           IntToStr(bounds.Height);
}

// The window property holds a global atom, not a pointer to text, so the handle is narrowed to an
// ATOM and the atom's name is looked up. A window without the property yields atom 0; the lookup
// then fails, the zeroed buffer stays as it was and the result is an empty string. Names longer
// than 63 characters would be cut.
AnsiString NameProperty(HWND window) {
    wchar_t name[64] = {};
    GlobalGetAtomNameW(static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropW(window, L"Name"))), name, 64);
    return FromWide(name);
}

// Every kind of state that a form's constructor or creation handler may set.
class SampleForm : public TForm {
public:
    // GroupBox1 has to be made before the two radio buttons, because they take it as their parent;
    // the other controls hang directly on the form. Button1 starts disabled so that a later
    // SetEnabled(true) is a real change of state.
    SampleForm() : TForm("SampleForm", "Образец", {0, 0, 320, 240}) {
        Label1       = new TLabel(this, "Label1", {10, 10, 100, 20}, "метка");
        Edit1        = new TEdit(this, "Edit1", {10, 40, 100, 20}, "текст");
        Button1      = new TButton(this, "Button1", {120, 40, 80, 24}, "кнопка", {.Disabled = true});
        GroupBox1    = new TGroupBox(this, "GroupBox1", {10, 70, 200, 80}, "группа");
        RadioButton1 = new TRadioButton(GroupBox1, "RadioButton1", {10, 20, 80, 20}, "один");
        RadioButton2 = new TRadioButton(GroupBox1, "RadioButton2", {10, 45, 80, 20}, "два");
        ComboBox1    = new TComboBox(this, "ComboBox1", {10, 160, 100, 24}, "");
        CheckBox1    = new TCheckBox(this, "CheckBox1", {120, 160, 80, 20}, "флажок");
        // The last three arguments are the range 1 to 100 and the starting position 5.
        UpDown1      = new TUpDown(this, "UpDown1", {220, 40, 17, 24}, 1, 100, 5);
        SpeedButton1 = new TSpeedButton(this, "SpeedButton1", {240, 40, 22, 22});
        Edit1->SetPasswordChar('*');
        // Set after Edit1 got its design text, so the counter starts at 0. A change raised later,
        // while the window takes over the text, would still be counted, and the tests rely on
        // that.
        Edit1->OnChange = [this](TObject*) { ++changes; };
    }

    TLabel* Label1;
    TEdit* Edit1;
    TButton* Button1;
    TGroupBox* GroupBox1;
    TRadioButton* RadioButton1;
    TRadioButton* RadioButton2;
    TComboBox* ComboBox1;
    TCheckBox* CheckBox1;
    TUpDown* UpDown1;
    TSpeedButton* SpeedButton1;
    // Number of changes Edit1 has reported since the form was constructed.
    int changes = 0;
};

}  // namespace

TEST(LazyFormTest, ControlsKeepTheirStateUntilTheFormIsShown) {
    SampleForm form;
    form.Label1->SetCaption("новая метка");
    form.Button1->SetEnabled(true);
    form.RadioButton2->SetChecked(true);
    form.ComboBox1->AddItem("ADM");
    EXPECT_EQ("новая метка", form.Label1->Caption());
    EXPECT_TRUE(form.Button1->Enabled());
    EXPECT_TRUE(form.RadioButton2->Checked());
    EXPECT_FALSE(form.RadioButton1->Checked());
    EXPECT_FALSE(form.Edit1->Visible());
    // Guards the first half of the test: had a setter or getter above made the windows, the checks
    // after Show would no longer prove that kept state is carried over.
    ASSERT_FALSE(form.HandleAllocated());
    ASSERT_FALSE(form.Edit1->HandleAllocated());

    form.Show();
    for (TControl* control : form.Components()) {
        ASSERT_TRUE(control->HandleAllocated()) << control->Name();
        EXPECT_EQ(control->Name(), NameProperty(control->Handle()));
    }
    // From here the windows themselves are asked, by message or Win32 call, rather than the
    // controls. A control that still answered from its kept copy would otherwise hide a state that
    // did not reach its window.
    EXPECT_EQ("Образец", WindowText(form.Handle()));
    EXPECT_EQ("новая метка", WindowText(form.Label1->Handle()));
    EXPECT_EQ("текст", WindowText(form.Edit1->Handle()));
    EXPECT_EQ('*', SendMessageW(form.Edit1->Handle(), EM_GETPASSWORDCHAR, 0, 0));
    EXPECT_TRUE(IsWindowEnabled(form.Button1->Handle()));
    EXPECT_EQ(BST_CHECKED, SendMessageW(form.RadioButton2->Handle(), BM_GETCHECK, 0, 0));
    EXPECT_EQ(form.GroupBox1->Handle(), GetParent(form.RadioButton2->Handle()));
    EXPECT_EQ(1, form.ComboBox1->ItemCount());
    // The constructor gave the speed button no picture, yet its window must carry a bitmap.
    EXPECT_NE(0, SendMessageW(form.SpeedButton1->Handle(), BM_GETIMAGE, IMAGE_BITMAP, 0));
    EXPECT_EQ(0, form.changes) << "the design text raises no change";

    form.Edit1->SetText("другой");
    EXPECT_EQ(1, form.changes);
    // The click goes to the window, past the control's own setter. Both radio buttons must then
    // report the new marks, so Checked has to follow the window once there is one.
    SendMessageW(form.RadioButton1->Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(form.RadioButton1->Checked());
    EXPECT_FALSE(form.RadioButton2->Checked());
    form.Hide();
}

TEST(LazyFormTest, NoReadOrWriteButAHandleMakesTheWindows) {
    SampleForm form;
    form.Edit1->SetText("новый");
    // Setting the text it already has must raise no further change, hence 1 and not 2 below.
    form.Edit1->SetText("новый");
    EXPECT_EQ(1, form.changes) << "a kept text raises the change the window would raise, once";
    EXPECT_EQ(L"новый", form.Edit1->WideText());
    form.ComboBox1->AddItem("ADM");
    form.ComboBox1->AddItem("Petya");
    EXPECT_EQ(2, form.ComboBox1->ItemCount());
    EXPECT_EQ("Petya", form.ComboBox1->Item(1));
    form.ComboBox1->SetText("Petya");
    form.UpDown1->SetPosition(7);
    EXPECT_EQ(7, form.UpDown1->Position());
    form.Button1->SetBounds({120, 44, 90, 26});
    EXPECT_EQ(90, form.Button1->Bounds().Width);
    EXPECT_EQ(240, form.Bounds().Height);
    EXPECT_FALSE(form.HandleAllocated());

    // Asking one control for its handle is what makes the windows here, without Show. The form
    // must stay invisible all the same, as the last check of the test tells.
    ASSERT_NE(nullptr, form.Edit1->Handle());
    EXPECT_EQ(1, form.changes) << "the window takes the kept text without a change";
    EXPECT_EQ("новый", WindowText(form.Edit1->Handle()));
    EXPECT_EQ(2, SendMessageW(form.ComboBox1->Handle(), CB_GETCOUNT, 0, 0));
    EXPECT_EQ("Petya", WindowText(form.ComboBox1->Handle()));
    // UDM_GETPOS returns the position in the low word and an error flag in the high word, so only
    // the low word is compared.
    EXPECT_EQ(7, LOWORD(SendMessageW(form.UpDown1->Handle(), UDM_GETPOS, 0, 0)));
    RECT button;
    GetWindowRect(form.Button1->Handle(), &button);
    // GetWindowRect answers in screen coordinates, so the width is taken as a difference; the
    // edges themselves depend on where the form stands.
    EXPECT_EQ(90, button.right - button.left);
    EXPECT_FALSE(form.Visible());
}

// Each kind of state set before the windows exist reads back the same through
// the control before and after its window is made.
TEST(LazyFormTest, StateSetBeforeTheWindowsExistReadsBackBeforeAndAfter) {
    using Step = std::function<void(SampleForm&)>;
    using Read = std::function<AnsiString(SampleForm&)>;
    // The steps take the form as an argument instead of capturing one, since the loop gives each
    // case a fresh form.
    struct Case {
        const char* what;
        Step set;
        Read read;
        AnsiString expected;
    };
    // Expected values must differ from what SampleForm's constructor sets. The position 70000 ends
    // as 100, the upper end of the range 1 to 100. The radio case reads both buttons, so "01" also
    // shows that the first stays unmarked. The items case is read once before anything is added,
    // so Item(0) must return on an empty list too.
    const Case cases[] = {
        {"caption", [](SampleForm& f) { f.Label1->SetCaption("новая метка"); },
         [](SampleForm& f) { return f.Label1->Caption(); }, "новая метка"},
        {"text", [](SampleForm& f) { f.Edit1->SetText("другой"); }, [](SampleForm& f) { return f.Edit1->Text(); },
         "другой"},
        {"password character", [](SampleForm& f) { f.Edit1->SetPasswordChar('#'); },
         [](SampleForm& f) { return IntToStr(f.Edit1->PasswordChar()); }, IntToStr('#')},
        {"no password character", [](SampleForm& f) { f.Edit1->SetPasswordChar(0); },
         [](SampleForm& f) { return IntToStr(f.Edit1->PasswordChar()); }, "0"},
        {"enabled", [](SampleForm& f) { f.Button1->SetEnabled(true); },
         [](SampleForm& f) { return IntToStr(f.Button1->Enabled()); }, "1"},
        {"radio mark", [](SampleForm& f) { f.RadioButton2->SetChecked(true); },
         [](SampleForm& f) { return IntToStr(f.RadioButton1->Checked()) + IntToStr(f.RadioButton2->Checked()); },
         "01"},
        {"check mark", [](SampleForm& f) { f.CheckBox1->SetChecked(true); },
         [](SampleForm& f) { return IntToStr(f.CheckBox1->Checked()); }, "1"},
        {"items", [](SampleForm& f) { f.ComboBox1->AddItem("ADM"); },
         [](SampleForm& f) { return IntToStr(f.ComboBox1->ItemCount()) + f.ComboBox1->Item(0); }, "1ADM"},
        {"position", [](SampleForm& f) { f.UpDown1->SetPosition(70000); },
         [](SampleForm& f) { return IntToStr(f.UpDown1->Position()); }, "100"},
        {"bounds", [](SampleForm& f) { f.Button1->SetBounds({121, 45, 91, 27}); },
         [](SampleForm& f) { return BoundsText(f.Button1->Bounds()); }, "121 45 91 27"},
        {"font", [](SampleForm& f) { f.Label1->SetFontHeight(29); },
         [](SampleForm& f) { return IntToStr(f.Label1->FontHeight()); }, "29"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SampleForm form;
        const AnsiString unset = c.read(form);
        // Without this a case whose expected value is already the design value would pass even if
        // its setter did nothing.
        ASSERT_NE(c.expected, unset) << "the case must change the state";
        c.set(form);
        EXPECT_EQ(c.expected, c.read(form)) << "before the window exists";
        // Neither the setter nor the two reads may have made a window, or the second read would
        // not compare kept state with window state.
        ASSERT_FALSE(form.HandleAllocated());
        form.CreateWindows();
        EXPECT_EQ(c.expected, c.read(form)) << "after the window is made";
    }
}

// An auto-sized label fits its text and font before its window exists, at
// the size its window then has.
TEST(LazyFormTest, AnAutoSizedLabelFitsItsTextBeforeAndAfterItsWindowIsMade) {
    TForm form("AutoSizeForm", "", {0, 0, 400, 200});
    // The design size is 0 by 0, so the sizes below come from measuring the text, not from the
    // bounds given here.
    auto* label = new TStaticText(&form, "StaticText1", {10, 20, 0, 0}, "", {.Sunken = true, .AutoSize = true});
    const TBounds empty = label->Bounds();
    label->SetCaption("Введите правильный ответ");
    const TBounds small = label->Bounds();
    EXPECT_GT(small.Width, empty.Width);
    label->SetFontHeight(29);
    const TBounds large = label->Bounds();
    EXPECT_GT(large.Width, small.Width);
    EXPECT_GT(large.Height, small.Height);
    // Growing moves only the right and bottom edges: the corner stays at the design position 10,
    // 20.
    EXPECT_EQ(10, large.Left);
    EXPECT_EQ(20, large.Top);
    ASSERT_FALSE(form.HandleAllocated());

    form.CreateWindows();
    EXPECT_EQ(BoundsText(large), BoundsText(label->Bounds()));
    // Height 0 brings back the font the label began with, so the size must shrink to the one
    // measured for the same caption before 29 was set.
    label->SetFontHeight(0);
    EXPECT_EQ(BoundsText(small), BoundsText(label->Bounds()));
}

// The first form the application creates is its main form, whose windows are
// made at once; the windows of the forms after it wait until they are needed.
TEST(LazyFormTest, TheMainFormsWindowsAreMadeAtOnce) {
    // The test depends on shared state: CreateForm treats a form as the main one only while no
    // main form is set, so one left over from another test would spoil it.
    ASSERT_EQ(nullptr, Application->MainForm);
    SampleForm* first  = nullptr;
    SampleForm* second = nullptr;
    Application->CreateForm(first);
    Application->CreateForm(second);
    const std::unique_ptr<SampleForm> main(first), other(second);
    // The application object outlives this test while the two forms go at its end, so the pointer
    // is cleared lest it point to a destroyed form.
    Application->MainForm = nullptr;
    for (TControl* control : main->Components()) EXPECT_TRUE(control->HandleAllocated()) << control->Name();
    EXPECT_TRUE(main->HandleAllocated());
    EXPECT_FALSE(main->Visible());
    EXPECT_FALSE(other->HandleAllocated());
}

// A text that Windows-1251 cannot hold is kept as it is, before and after the window is made.
TEST(LazyFormTest, AWideTextIsKeptAsItIs) {
    SampleForm form;
    form.Edit1->SetWideText(L"caf\u00E9");
    EXPECT_EQ(1, form.changes);
    EXPECT_EQ(L"caf\u00E9", form.Edit1->WideText());
    // Text is the Windows-1251 reading, in which é has no place and turns into "?"; the wide text
    // beside it must not be derived from that reading.
    EXPECT_EQ("caf?", form.Edit1->Text());
    ASSERT_NE(nullptr, form.Edit1->Handle());
    EXPECT_EQ(L"caf\u00E9", form.Edit1->WideText());
    // This time the window exists, and the change must still be raised exactly once: the count
    // goes from 1 to 2.
    form.Edit1->SetWideText(L"\u00E1");
    EXPECT_EQ(2, form.changes);
    EXPECT_EQ(L"\u00E1", form.Edit1->WideText());
}

// A position kept before the window exists is the one the window would keep.
TEST(LazyFormTest, AnUpDownKeepsAPositionAsItsWindowDoes) {
    TForm kept("UpDownForm", "", {0, 0, 200, 100});
    TForm made("UpDownForm2", "", {0, 0, 200, 100});
    // The starting position 300 lies above the range, so the constructor's own value is compared
    // as well as those set later.
    auto* before = new TUpDown(&kept, "UpDown1", {0, 0, 17, 24}, 1, 100, 300);
    auto* after  = new TUpDown(&made, "UpDown1", {0, 0, 17, 24}, 1, 100, 300);
    made.CreateWindows();
    EXPECT_EQ(after->Position(), before->Position());
    // The last values tell a clamp from a cut to 16 bits: 65536 + 7 has the low word 7, 70000 has
    // 4464 and -65536 + 50 has 50. The real window decides which result is right. Each value is
    // set on top of the one before, on both controls alike.
    for (int32_t value : {5, 0, -3, 100, 101, 65536 + 7, 70000, -65536 + 50}) {
        before->SetPosition(value);
        after->SetPosition(value);
        EXPECT_EQ(after->Position(), before->Position()) << value;
    }
    EXPECT_FALSE(kept.HandleAllocated());
}

TEST(LazyFormTest, APictureIsMadeWhenFirstNeeded) {
    TForm form("PictureForm", "Картинка", {0, 0, 200, 200});
    auto* image = new TImage(&form, "Image1", {0, 0, 50, 40});
    int made    = 0;
    // The picture is handed over as a function that makes it. Asking for the width runs it, and
    // asking for the height must reuse the result, which is why the count ends at 1.
    image->SetPicture([&made] {
        ++made;
        HDC screen    = GetDC(nullptr);
        HBITMAP store = CreateCompatibleBitmap(screen, 30, 20);
        ReleaseDC(nullptr, screen);
        return std::make_unique<TBitmap>(store, 30, 20);
    });
    EXPECT_EQ(0, made);
    EXPECT_EQ(30, image->PictureWidth());
    EXPECT_EQ(20, image->PictureHeight());
    EXPECT_EQ(1, made);
}

TEST(LazyFormTest, AGridLaysOutItsRowsBeforeItsWindowIsMade) {
    TForm form("GridForm", "Таблица", {0, 0, 300, 200});
    auto* grid = new TStringGrid(&form, "StringGrid1", {0, 0, 280, 150}, {64, 64}, 40);
    grid->SetCell(1, 0, "заголовок");
    EXPECT_FALSE(form.HandleAllocated());

    form.Show();
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask  = SIF_RANGE;
    ASSERT_TRUE(GetScrollInfo(grid->Handle(), SB_VERT, &info));
    // The range ends at the index of the last row: 40 rows give 39.
    EXPECT_EQ(39, info.nMax);
    EXPECT_EQ("заголовок", grid->Cell(1, 0));

    // The same moves on a grid without a window show the same rows.
    TForm other("GridForm2", "Таблица", {0, 0, 300, 200});
    // Starts with 2 rows and grows to 40, so the kept grid reaches the same row count by another
    // way than the shown one.
    auto* kept = new TStringGrid(&other, "StringGrid1", {0, 0, 280, 150}, {64, 64}, 2);
    kept->SetRowCount(40);
    for (TStringGrid* each : {grid, kept}) each->SetRow(30);
    EXPECT_FALSE(other.HandleAllocated());
    // Shows that the move to row 30 did scroll; otherwise the two grids could agree merely because
    // both still stood at the top.
    EXPECT_GT(kept->TopRow(), 1);
    EXPECT_EQ(grid->TopRow(), kept->TopRow());
    other.Show();
    EXPECT_EQ(grid->TopRow(), kept->TopRow());
    form.Hide();
    other.Hide();
}

namespace {

// Records the messages that reach the control's own handling.
template <class Base>
class Watched : public Base {
public:
    using Base::Base;
    bool Saw(UINT message) const { return std::find(seen_.begin(), seen_.end(), message) != seen_.end(); }

protected:
    // Notes the message before passing it on. This works for creation messages only because
    // windows are made after construction: during Base's constructor a virtual call would not
    // reach this override.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        seen_.push_back(message);
        return Base::WindowProc(message, wParam, lParam);
    }

private:
    std::vector<UINT> seen_;
};

}  // namespace

TEST(WindowBindingTest, EveryKindOfWindowIsBoundBeforeItsFirstMessage) {
    Watched<TForm> form("WatchedForm", "", {0, 0, 300, 200});
    auto* button = new Watched<TButton>(&form, "Button1", {0, 0, 80, 24}, "кнопка");
    auto* grid   = new Watched<TStringGrid>(&form, "StringGrid1", {0, 30, 200, 100}, {64, 64}, 3);
    auto* image  = new Watched<TImage>(&form, "Image1", {210, 30, 50, 50});
    form.CreateWindows();
    EXPECT_TRUE(form.Saw(WM_NCCREATE));
    EXPECT_TRUE(form.Saw(WM_CREATE));
    // WM_NCCREATE is sent while CreateWindowEx is still running. A control tied to its window only
    // after that call returned would miss it, also for a standard button, whose window class
    // belongs to the system.
    EXPECT_TRUE(button->Saw(WM_NCCREATE));
    EXPECT_TRUE(grid->Saw(WM_NCCREATE));
    EXPECT_TRUE(image->Saw(WM_NCCREATE));
    for (TControl* control : form.Components()) EXPECT_EQ(control, TControl::FromHandle(control->Handle()));
    EXPECT_EQ(&form, TControl::FromHandle(form.Handle()));
}

TEST(WindowBindingTest, ADestroyedWindowIsForgotten) {
    SampleForm form;
    form.CreateWindows();
    // The handles are read before the window goes, because Handle() makes windows when there are
    // none. The radio button sits inside the group box, so it covers a window two levels down.
    const HWND window = form.Handle(), edit = form.Edit1->Handle(), radio = form.RadioButton1->Handle();
    DestroyWindow(window);
    for (HWND gone : {window, edit, radio}) EXPECT_EQ(nullptr, TControl::FromHandle(gone));
    EXPECT_FALSE(form.HandleAllocated());
    EXPECT_FALSE(form.Edit1->HandleAllocated());
}

TEST(WindowBindingTest, AFormThatGoesDestroysItsWindows) {
    // Declared outside the block so that the handle values survive the form and can be checked
    // after its destructor has run.
    HWND window, edit;
    {
        SampleForm form;
        form.Show();
        window = form.Handle();
        edit   = form.Edit1->Handle();
    }
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(nullptr, TControl::FromHandle(edit));
}

// The edit box and the combo box's edit field hand the typed character to the
// handler in Windows-1251 and type what the handler leaves.
TEST(KeyPressTest, TheHandlerSeesAndChangesTheTypedCharacter) {
    SampleForm form;
    form.Show();
    std::vector<char> seen;
    // Records the character before changing it, so the test sees what was typed rather than what
    // was put in its place. Setting the key to 0 swallows it.
    const TKeyPressEvent swapOrSwallow = [&seen](TObject*, char& key) {
        seen.push_back(key);
        if (key == '\xE6') key = '\xE7';  // ж becomes з
        if (key == 'x') key = 0;
    };
    form.Edit1->SetPasswordChar(0);
    form.Edit1->OnKeyPress     = swapOrSwallow;
    form.ComboBox1->OnKeyPress = swapOrSwallow;
    COMBOBOXINFO combo{};
    combo.cbSize = sizeof(combo);
    ASSERT_TRUE(GetComboBoxInfo(form.ComboBox1->Handle(), &combo));
    // The edit field is a child window that the combo box makes for itself; its handle must lead
    // back to the combo box, or keys typed there would not reach OnKeyPress.
    EXPECT_EQ(form.ComboBox1, TControl::FromHandle(combo.hwndItem));
    const std::pair<TControl*, HWND> boxes[] = {{form.Edit1, form.Edit1->Handle()}, {form.ComboBox1, combo.hwndItem}};
    for (const auto& [control, typedInto] : boxes) {
        SCOPED_TRACE(control->Name());
        control->SetText("");
        seen.clear();
        // Typing а, x, ж hands the handler E0, 'x' and E6. The first passes, the second is dropped
        // and the third is swapped, which leaves E0 E7 in the box.
        for (wchar_t typed : std::wstring(L"аxж")) SendMessageW(typedInto, WM_CHAR, typed, 1);
        EXPECT_EQ((std::vector<char>{'\xE0', 'x', '\xE6'}), seen);
        EXPECT_EQ("\xE0\xE7", control->Text());
    }
    form.Hide();
}

// A character Windows-1251 lacks reaches the handler as "?" and the box as it
// was typed, not as a look-alike, so that the box's owner can refuse it.
TEST(KeyPressTest, ACharacterWindows1251LacksGoesIntoTheBoxAsTyped) {
    SampleForm form;
    form.Show();
    std::vector<char> seen;
    form.Edit1->SetPasswordChar(0);
    form.Edit1->OnKeyPress = [&seen](TObject*, char& key) { seen.push_back(key); };
    form.Edit1->SetText("");
    SendMessageW(form.Edit1->Handle(), WM_CHAR, L'\u00E1', 1);
    EXPECT_EQ(std::vector<char>{'?'}, seen);
    // The wide text is compared because Text would show "?" whether the box held á or a real
    // question mark.
    EXPECT_EQ(L"\u00E1", form.Edit1->WideText());
    form.Hide();
}

// Between BeginUpdate and EndUpdate the scroll bar stays as it was; it follows
// the rows once, when the update ends, with the current cell in view.
TEST(GridUpdateTest, TheScrollBarFollowsOnceTheUpdateEnds) {
    TForm form("GridUpdateForm", "", {0, 0, 300, 200});
    auto* grid = new TStringGrid(&form, "StringGrid1", {0, 0, 280, 150}, {64, 64}, 41);
    form.Show();
    grid->SetRow(40);
    // The grid must be scrolled down before the update, or the return to row 1 at the end would
    // prove nothing.
    ASSERT_GT(grid->TopRow(), 1);
    const auto scrollRange = [grid] {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask  = SIF_RANGE | SIF_POS;
        GetScrollInfo(grid->Handle(), SB_VERT, &info);
        return std::make_pair(info.nMax, info.nPos);
    };
    const auto before = scrollRange();
    {
        // The update lasts as long as this object, so the closing brace ends it; the final checks
        // have to stand after the block.
        TGridUpdate update(grid);
        // Two rows would need no scroll bar, so a grid that reacted at once would change the range
        // or drop the WS_VSCROLL style checked below.
        grid->SetRowCount(2);
        grid->SetRow(1);
        EXPECT_EQ(before, scrollRange());
        EXPECT_TRUE(GetWindowLongW(grid->Handle(), GWL_STYLE) & WS_VSCROLL);
        grid->SetRowCount(101);
        EXPECT_EQ(before, scrollRange());
    }
    // 101 rows give a range up to 100, and position 1 follows from the current row 1 set during
    // the update, not from row 40 before it.
    EXPECT_EQ(std::make_pair(100, 1), scrollRange());
    EXPECT_EQ(1, grid->TopRow());
    form.Hide();
}

// The current cell, and with it the focus rectangle, is on a cell that exists.
TEST(GridCurrentCellTest, ExistsOnlyWhileThereAreDataRows) {
    TForm form("GridCellForm", "", {0, 0, 300, 200});
    auto* grid = new TStringGrid(&form, "StringGrid1", {0, 0, 280, 150}, {64, 64, 64}, 1);
    EXPECT_FALSE(grid->CurrentCellExists()) << "only the header row";
    // The counts run on one grid in this order: after dropping to the header row alone, growing to
    // 4 rows must give a current cell again.
    const std::pair<int, bool> counts[] = {{3, true}, {2, true}, {1, false}, {4, true}};
    for (const auto& [rows, exists] : counts) {
        grid->SetRowCount(rows);
        EXPECT_EQ(exists, grid->CurrentCellExists()) << rows << " rows";
    }
}
