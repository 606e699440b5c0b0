// The number range window, the about box with its picture, and the help command.
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "trainer/Unit12.h"
#include "trainer/Unit3.h"
#include "trainer_fixture.h"
#include "util/mysys.h"
#include "vcl/image.h"

namespace {

class RangeTest : public TrainerUnitsTest {
protected:
    void SetUp() override {
        TrainerUnitsTest::SetUp();
        ResetRange();
    }
    // The range window is shared between tests, so its mark and the label in the main window are
    // put back after each test as well as before it.
    void TearDown() override {
        ResetRange();
        TrainerUnitsTest::TearDown();
    }

    // Restores only what is on the screen; RangeText and RangeBound are not touched here.
    static void ResetRange() {
        Form12->Hide();
        Form12->RadioButton2->SetChecked(true);
        Form1->StaticText18->SetCaption("0-20");
    }

    // Sends the message a real click amounts to, so the control notifies its window as it would
    // for a user. What the click has queued is handled before the caller checks anything.
    static void UserClicks(TControl* control) {
        SendMessageW(control->Handle(), BM_CLICK, 0, 0);
        Application->ProcessMessages();
    }
};

TEST_F(RangeTest, ChoosingZeroToNinetyNineAppliesItAndHidesTheWindow) {
    Form1->N12->Click();
    ASSERT_TRUE(Form12->Visible());
    UserClicks(Form12->RadioButton3);
    UserClicks(Form12->Button1);
    EXPECT_EQ("99", RangeText);
    EXPECT_EQ(99, RangeBound);
    EXPECT_EQ("0-99", Form1->StaticText18->Caption());
    EXPECT_FALSE(Form12->Visible());
}

TEST_F(RangeTest, EachChoiceGivesItsRange) {
    struct Case {
        TRadioButton* Checked;  // null: none is checked
        AnsiString Text;
        int32_t Bound;
    };
    const Case cases[]     = {{Form12->RadioButton1, "9", 9},
                              {Form12->RadioButton2, "20", 20},
                              {Form12->RadioButton3, "99", 99},
                              {Form12->RadioButton4, "999", 999},
                              {nullptr, "999", 999}};
    TRadioButton* radios[] = {Form12->RadioButton1, Form12->RadioButton2, Form12->RadioButton3, Form12->RadioButton4};
    for (const Case& c : cases) {
        // Clears the marks by message, all four of them, so that the case with a null button
        // really runs with none checked.
        for (TRadioButton* radio : radios) SendMessageW(radio->Handle(), BM_SETCHECK, BST_UNCHECKED, 0);
        if (c.Checked) c.Checked->SetChecked(true);
        // Emptied so that the text checked below must come from this click. With no mark at all
        // the widest range, 999, is taken.
        RangeText = "";
        Form12->Button1Click(Form12->Button1);
        EXPECT_EQ(c.Text, RangeText) << c.Text;
        EXPECT_EQ(c.Bound, RangeBound) << c.Text;
        EXPECT_EQ("0-" + c.Text, Form1->StaticText18->Caption()) << c.Text;
    }
}

TEST_F(RangeTest, TheCloseBoxChangesNothingAndKeepsTheMarks) {
    Form1->N12->Click();
    // Only the mark moves; without Button1 the range in force stays 0-20.
    UserClicks(Form12->RadioButton1);
    SendMessageW(Form12->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(Form12->Visible());
    EXPECT_EQ("20", RangeText);
    EXPECT_EQ(20, RangeBound);
    EXPECT_EQ("0-20", Form1->StaticText18->Caption());

    Form1->N12->Click();
    EXPECT_TRUE(Form12->Visible());
    // Opening the window again does not bring the marks back in line with the range: 0-9 stays
    // marked while 0-20 still applies.
    EXPECT_TRUE(Form12->RadioButton1->Checked());
    EXPECT_FALSE(Form12->RadioButton2->Checked());
}

class AboutTest : public TrainerUnitsTest {
protected:
    void TearDown() override {
        Form3->Hide();
        TrainerUnitsTest::TearDown();
    }
};

// The picture's pixels as 0x00RRGGBB values, row by row from the top.
std::vector<DWORD> PixelsOf(const TBitmap& picture) {
    std::vector<DWORD> pixels(picture.Width() * picture.Height());
    BITMAPINFO info{};
    info.bmiHeader.biSize        = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth       = picture.Width();
    // A negative height asks for the rows from the top down; a positive one would put the bottom
    // row first, and pixels.front() would no longer be the top left corner.
    info.bmiHeader.biHeight      = -picture.Height();
    info.bmiHeader.biPlanes      = 1;
    // At 32 bits a pixel the rows need no padding, so width times height values hold the whole
    // picture.
    info.bmiHeader.biBitCount    = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen                   = GetDC(nullptr);
    GetDIBits(screen, picture.Handle(), 0, picture.Height(), pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // The fourth byte carries no colour and need not be zero; masked off, equal colours compare
    // equal.
    for (DWORD& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
}

TEST_F(AboutTest, ShowsTheDecodedPictureCutOffByTheImage) {
    Form1->N5->Click();
    EXPECT_TRUE(Form3->Visible());
    TImage* image = Form3->Image1;
    EXPECT_EQ(657, image->Bounds().Width);
    EXPECT_EQ(433, image->Bounds().Height);
    ASSERT_NE(nullptr, image->Picture());
    EXPECT_EQ(657, image->PictureWidth());
    // The picture is 492 rows high and the image 433, so the lowest 59 rows are cut off and
    // nothing is scaled.
    EXPECT_EQ(492, image->PictureHeight());

    std::vector<DWORD> pixels = PixelsOf(*image->Picture());
    const DWORD sky           = pixels.front();
    // Blue is the low byte and red the third, so a decoder that swapped the two would fail here.
    EXPECT_GT(sky & 0xFF, (sky >> 16) & 0xFF) << "the sky at the top left is blue, not red";
    // A wealth of different colours shows that a real picture was decoded and not a blank or
    // evenly filled one.
    EXPECT_GT(std::set<DWORD>(pixels.begin(), pixels.end()).size(), 1000u);
}

TEST(JpegDecoder, RefusesWhatIsNoPicture) {
    // The last stream is the JPEG start marker with nothing after it, so it begins properly and
    // then breaks off. Its length is given explicitly.
    const std::string streams[] = {"not a picture at all", "", std::string("\xFF\xD8", 2)};
    for (const std::string& stream : streams) {
        try {
            LoadJpegFromMemory(stream.data(), stream.size());
            ADD_FAILURE() << "decoded " << stream.size() << " bytes";
        } catch (const EJPEG& error) {
            // rfind with position 0 can match only at the very start, so this checks the prefix
            // and leaves the rest of the message open.
            EXPECT_EQ(0u, error.Message().rfind("JPEG error #", 0)) << error.Message();
        }
    }
}

TEST_F(AboutTest, HelpWithoutTheHelpFileReportsNothing) {
    // The test means something only while the help file is absent, so this is made sure of first.
    ASSERT_FALSE(FileExists(ProgramFolder + "tallen.chm"));
    EXPECT_NO_THROW(Form1->N3->Click());
    // Handles whatever the command has queued, so that a box raised late would be seen too.
    Application->ProcessMessages();
    EXPECT_TRUE(boxes_.Boxes().empty());
}

}  // namespace
