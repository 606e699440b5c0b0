// Forms whose windows are made when first needed.
#include <gtest/gtest.h>
#include <windows.h>

#include "support/testsupport.h"
#include "vcl/forms.h"
#include "vcl/grids.h"
#include "vcl/image.h"
#include "vcl/stdctrls.h"

namespace {

AnsiString NameProperty(HWND window) {
    wchar_t name[64] = {};
    GlobalGetAtomNameW(static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropW(window, L"Name"))), name, 64);
    return FromWide(name);
}

// Every kind of state that a form's constructor or creation handler may set.
class SampleForm : public TForm {
public:
    SampleForm() : TForm("SampleForm", "Образец", {0, 0, 320, 240}) {
        Label1       = new TLabel(this, "Label1", {10, 10, 100, 20}, "метка");
        Edit1        = new TEdit(this, "Edit1", {10, 40, 100, 20}, "текст");
        Button1      = new TButton(this, "Button1", {120, 40, 80, 24}, "кнопка", {.Disabled = true});
        GroupBox1    = new TGroupBox(this, "GroupBox1", {10, 70, 200, 80}, "группа");
        RadioButton1 = new TRadioButton(GroupBox1, "RadioButton1", {10, 20, 80, 20}, "один");
        RadioButton2 = new TRadioButton(GroupBox1, "RadioButton2", {10, 45, 80, 20}, "два");
        ComboBox1    = new TComboBox(this, "ComboBox1", {10, 160, 100, 24}, "");
        Edit1->SetPasswordChar('*');
        Edit1->OnChange = [this](TObject*) { ++changes; };
    }

    TLabel* Label1;
    TEdit* Edit1;
    TButton* Button1;
    TGroupBox* GroupBox1;
    TRadioButton* RadioButton1;
    TRadioButton* RadioButton2;
    TComboBox* ComboBox1;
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
    ASSERT_FALSE(form.HandleAllocated());
    ASSERT_FALSE(form.Edit1->HandleAllocated());

    form.Show();
    for (TControl* control : form.Components()) {
        ASSERT_TRUE(control->HandleAllocated()) << control->Name();
        EXPECT_EQ(control->Name(), NameProperty(control->Handle()));
    }
    EXPECT_EQ("Образец", WindowText(form.Handle()));
    EXPECT_EQ("новая метка", WindowText(form.Label1->Handle()));
    EXPECT_EQ("текст", WindowText(form.Edit1->Handle()));
    EXPECT_EQ('*', SendMessageW(form.Edit1->Handle(), EM_GETPASSWORDCHAR, 0, 0));
    EXPECT_TRUE(IsWindowEnabled(form.Button1->Handle()));
    EXPECT_EQ(BST_CHECKED, SendMessageW(form.RadioButton2->Handle(), BM_GETCHECK, 0, 0));
    EXPECT_EQ(form.GroupBox1->Handle(), GetParent(form.RadioButton2->Handle()));
    EXPECT_EQ(1, form.ComboBox1->ItemCount());
    EXPECT_EQ(0, form.changes) << "the design text raises no change";

    form.Edit1->SetText("другой");
    EXPECT_EQ(1, form.changes);
    SendMessageW(form.RadioButton1->Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(form.RadioButton1->Checked());
    EXPECT_FALSE(form.RadioButton2->Checked());
    form.Hide();
}

TEST(LazyFormTest, AskingForAHandleMakesTheFormsWindowsAndAnEditsTextRaisesItsChange) {
    SampleForm form;
    form.Edit1->SetText("новый");
    EXPECT_TRUE(form.HandleAllocated());
    EXPECT_EQ(1, form.changes);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ("новый", WindowText(form.Edit1->Handle()));
}

TEST(LazyFormTest, APictureIsMadeWhenFirstNeeded) {
    TForm form("PictureForm", "Картинка", {0, 0, 200, 200});
    auto* image = new TImage(&form, "Image1", {0, 0, 50, 40});
    int made    = 0;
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

TEST(LazyFormTest, AGridMakesItsWindowWhenItsRowsMustBeLaidOut) {
    TForm form("GridForm", "Таблица", {0, 0, 300, 200});
    auto* grid = new TStringGrid(&form, "StringGrid1", {0, 0, 280, 150}, {64, 64}, 40);
    grid->SetCell(1, 0, "заголовок");
    EXPECT_FALSE(form.HandleAllocated());

    form.Show();
    SCROLLINFO info{sizeof(info), SIF_RANGE};
    ASSERT_TRUE(GetScrollInfo(grid->Handle(), SB_VERT, &info));
    EXPECT_EQ(39, info.nMax);
    EXPECT_EQ("заголовок", grid->Cell(1, 0));
    form.Hide();

    TForm other("GridForm2", "Таблица", {0, 0, 300, 200});
    auto* filled = new TStringGrid(&other, "StringGrid1", {0, 0, 280, 150}, {64, 64}, 2);
    filled->SetRowCount(40);
    EXPECT_TRUE(other.HandleAllocated()) << "the rows on show follow from the window's height";
}
