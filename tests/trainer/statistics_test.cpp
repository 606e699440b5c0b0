// The statistics window and the text of points per minute.
#include <climits>

#include "profile_files.h"
#include "trainer/Unit8.h"
#include "trainer_fixture.h"

namespace {

TEST(SpeedTextTest, OneDecimalHalfwayAwayFromZeroPaddedToFive) {
    struct Case {
        int32_t score, seconds;
        const char* text;
    };
    // The speed is score * 60 / seconds, so 3 points in 80 seconds give 2.25, shown as 2.3. Exact
    // halves must round away from zero even where a binary fraction falls just short, as with
    // 0.35. Zero seconds give 0.0 whatever the score, and a negative result that rounds to zero
    // keeps its sign. The product needs more than 32 bits: INT32_MAX * 60 is 128849018820.
    const Case cases[] = {
        {0, 0, "  0.0"},
        {5, 0, "  0.0"},
        {-5, 0, "  0.0"},
        {3, 80, "  2.3"},  // 2.25
        {-3, 80, " -2.3"},
        {1, 400, "  0.2"},    // 0.15
        {7, 1200, "  0.4"},   // 0.35
        {29, 1200, "  1.5"},  // 1.45
        {-1, 1200, " -0.1"},  // -0.05
        {1, 401, "  0.1"},    // just under halfway
        {5, 7, " 42.9"},
        {7, 3, "140.0"},
        {100, 60, "100.0"},
        {-3, 60, " -3.0"},
        {-1, 3600, " -0.0"},
        {-100, 60, "-100.0"},
        {INT32_MAX, 1, "128849018820.0"},
        {INT32_MIN, 1, "-128849018880.0"},
        {1, -60, " -1.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, SpeedText(c.score, c.seconds)) << c.score << " / " << c.seconds;
}

// The statistics window is shared and its visibility is part of what is tested, so it is hidden
// both before and after each test.
class StatisticsTest : public TrainerUnitsTest {
protected:
    void SetUp() override {
        TrainerUnitsTest::SetUp();
        Form8->Hide();
    }
    void TearDown() override {
        Form8->Hide();
        TrainerUnitsTest::TearDown();
    }

    // ShowStatistics takes no argument. It reads the pupil from StatisticsNick, which therefore
    // has to be set first.
    void Show(const AnsiString& nick) {
        StatisticsNick = nick;
        ShowStatistics();
    }
    // The order is score, time, speed, nick and full name, and the expected lists below follow it.
    static std::vector<AnsiString> Values() {
        return {Form8->StaticText2->Caption(), Form8->StaticText4->Caption(), Form8->StaticText6->Caption(),
                Form8->StaticText8->Caption(), Form8->StaticText10->Caption()};
    }
};

TEST_F(StatisticsTest, LabelsInTheirRows) {
    const std::pair<TStaticText*, const char*> captions[] = {{Form8->StaticText1, "Общее количество очков"},
                                                             {Form8->StaticText3, "Общее время"},
                                                             {Form8->StaticText5, "Скорость (очков в минуту)"},
                                                             {Form8->StaticText7, "Ник"},
                                                             {Form8->StaticText9, "ФИО"}};
    for (const auto& [label, caption] : captions) EXPECT_EQ(caption, label->Caption());
    const TStaticText* values[] = {Form8->StaticText2, Form8->StaticText4, Form8->StaticText6, Form8->StaticText8,
                                   Form8->StaticText10};
    // The label and its value must share a top edge, with the label to the left. Both arrays
    // therefore have to list the rows in the same order.
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(clRed, values[row]->FontColor());
        EXPECT_EQ(captions[row].first->Bounds().Top, values[row]->Bounds().Top);
        EXPECT_LT(captions[row].first->Bounds().Left, values[row]->Bounds().Left);
    }
    EXPECT_EQ("Статистика", Form8->Caption());
}

TEST_F(StatisticsTest, NewPupilFromTheMainMenu) {
    PutProfile(folder_.File("Petya.vorkel"), MakeProfile("Иванов Петр", 0, 0));
    // The menu command takes the pupil from the current login, so the test sets CurrentNick and
    // leaves StatisticsNick alone.
    CurrentNick = "Petya";
    Form1->N10->OnClick(Form1->N10);
    EXPECT_TRUE(boxes_.Texts().empty());
    EXPECT_TRUE(Form8->Visible());
    EXPECT_EQ((std::vector<AnsiString>{"0", "0:00:00", "  0.0", "Petya", "Иванов Петр"}), Values());
}

TEST_F(StatisticsTest, NegativeScoreAndHundredsOfHours) {
    // 360000 seconds are exactly 100 hours, which must not wrap into days. The speed is -60 /
    // 360000, which rounds to zero and keeps the minus.
    PutProfile(folder_.File("Masha.vorkel"), MakeProfile("Мария", 360000, -1));
    Show("Masha");
    EXPECT_EQ((std::vector<AnsiString>{"-1", "100:00:00", " -0.0", "Masha", "Мария"}), Values());
}

TEST_F(StatisticsTest, MissingProfileChangesNothing) {
    PutProfile(folder_.File("Petya.vorkel"), MakeProfile("Иванов Петр", 80, 3));
    Show("Petya");
    // Keeps Petya's values to show that a profile that is not found leaves the labels as they were
    // and the window hidden.
    const std::vector<AnsiString> shown = Values();
    Form8->Hide();
    Show("Gone");
    EXPECT_EQ(std::vector<AnsiString>{"Error 11 :Gone"}, boxes_.Texts());
    EXPECT_FALSE(Form8->Visible());
    EXPECT_EQ(shown, Values());
}

TEST_F(StatisticsTest, SecondUserReplacesEveryValueWhileOpen) {
    PutProfile(folder_.File("Petya.vorkel"), MakeProfile("Иванов Петр", 80, 3));
    // 3725 seconds are 1:02:05, and 7 * 60 / 3725 is about 0.11. The empty full name must wipe out
    // the one shown for Petya.
    PutProfile(folder_.File("Kolya.vorkel"), MakeProfile("", 3725, 7));
    Show("Petya");
    EXPECT_EQ((std::vector<AnsiString>{"3", "0:01:20", "  2.3", "Petya", "Иванов Петр"}), Values());
    Show("Kolya");
    EXPECT_TRUE(Form8->Visible());
    EXPECT_EQ((std::vector<AnsiString>{"7", "1:02:05", "  0.1", "Kolya", ""}), Values());
}

TEST_F(StatisticsTest, DamagedProfileIsNamedAndShowsNothing) {
    // The file exists but holds no profile, so the message differs from the one for a missing
    // file.
    const AnsiString damaged(100, '\x01');
    WriteWholeFile(folder_.File("Short.vorkel"), damaged);
    CurrentNick = "Short";
    Form1->N10->OnClick(Form1->N10);
    EXPECT_EQ(std::vector<AnsiString>{"Профиль пользователя «Short» повреждён"}, boxes_.Texts());
    EXPECT_FALSE(Form8->Visible());
    // Showing the statistics must leave even a damaged file as it was, byte for byte.
    EXPECT_EQ(damaged, ReadWholeFile(folder_.File("Short.vorkel")));
}

TEST_F(StatisticsTest, EmptyNickEndsTheProgram) {
    StatisticsNick.clear();
    // The call ends the process, so googletest runs it in a child process and checks there that
    // the exit code is 0.
    EXPECT_EXIT(ShowStatistics(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
