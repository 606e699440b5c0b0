// The drill's examples, answers, scoring, correction and pause, in-process.
#include <functional>

#include "trainer/Unit11.h"
#include "trainer/Unit2.h"
#include "trainer/Unit4.h"
#include "trainer_fixture.h"
#include "util/mysys.h"
#include "vcl/extctrls.h"

namespace {

// Sets an example on show without a drill loop.
void ShowExample(int32_t left, bool addition, int32_t right) {
    // PresentExample takes no arguments, so the example reaches it through these three globals,
    // which must be set before the call.
    Operand1   = left;
    IsAddition = addition;
    Operand2   = right;
    PresentExample();
}

// Calls the button's handler directly, so the answer has been judged by the time this returns.
// While a correction is awaited, setting the text can already complete it, before the handler
// runs.
void Enter(const AnsiString& text) {
    Form1->Edit1->SetText(text);
    Form1->Button11Click(Form1->Button11);
}

// The result of the example shown in the main window.
int32_t ShownResult() { return ExampleResult(Form1->StaticText1->Caption()).value(); }

bool BoxShown() {
    bool shown = false;
    // The enumeration finishes before this call returns, so handing the callback the address of a
    // local is sound. The flag is only ever set, so windows visited after a match cannot clear it.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) -> BOOL {
            if (IsDialog(window) && IsWindowVisible(window)) *reinterpret_cast<bool*>(found) = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
}

// A pupil who acts on the window while the drill's loop runs, one step per tick.
// A step waits until the drill waits for an answer: never inside an earlier
// step, a box, or the moment between an accepted answer and the next example.
class Pupil {
public:
    explicit Pupil(std::vector<std::function<void()>> steps) : steps_(std::move(steps)) {
        timer_.OnTimer = [this](TObject*) {
            // A step can open a box or handle messages itself, and the timer then ticks again
            // inside it. busy_ turns that inner tick away; the other conditions postpone the step
            // to a later tick without losing it.
            if (busy_ || next_ >= steps_.size() || !Form1->Edit1->Enabled() || AnswerAccepted || BoxShown()) return;
            busy_ = true;
            // Clears busy_ when the step ends, also when it ends by an exception; otherwise no
            // later step would run.
            struct Done {
                bool& busy;
                ~Done() { busy = false; }
            } done{busy_};
            // The index moves on before the step runs, so a step that throws is not repeated.
            steps_[next_++]();
        };
        timer_.SetEnabled(true);
    }

private:
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
    bool busy_   = false;
    // Declared last and so destroyed first: the handler uses the members above, which must outlive
    // the timer.
    TTimer timer_{"Pupil", 30};
};

// Notes, for every pause box, whether the drill's clock ran while it was up:
// read as the box goes, before the pause's answer is acted on.
class PauseBoxClock {
public:
    const std::vector<bool>& Running() const { return running_; }

private:
    std::vector<bool> running_;
    // The callback appends to running_, which is therefore declared first, so that it is built
    // before the spy and destroyed after it.
    DialogSpy spy_{[this](DialogSpy::Moment moment, HWND box) {
        if (moment == DialogSpy::Moment::Destroyed && WindowText(box) == "ПАУЗА")
            running_.push_back(Form1->Timer1->Enabled());
    }};
};

std::function<void()> AnswerRight() {
    // The result is read when the step runs, not when the step is made: the list of steps is built
    // before the drill has shown its first example.
    return [] { Enter(IntToStr(ShownResult())); };
}

std::function<void()> AnswerWrong() {
    // One more than the right result is wrong for every example. It leaves the drill demanding a
    // correction, so TypeRightResult has to follow before another example can come.
    return [] { Enter(IntToStr(ShownResult() + 1)); };
}

std::function<void()> TypeRightResult() {
    // Only fills the box and does not press Enter: a correction is accepted as soon as the text
    // matches, and Enter does nothing while one is awaited.
    return [] { Form1->Edit1->SetText(IntToStr(ShownResult())); };
}

class DrillTest : public TrainerUnitsTest {
protected:
    void TearDown() override {
        // The forms are shared by the tests, so a clock or a blinking hint left running would go
        // on ticking into the next one.
        Form1->Timer1->SetEnabled(false);
        Form1->Timer2->SetEnabled(false);
        Form11->Hide();
        TrainerUnitsTest::TearDown();
    }

    // Fills the login state directly, without the login window or a profile file. The totals of
    // 100 points and 50 seconds are the base of later checks, such as 103 after a drill of 3
    // points.
    void LogInPupil() {
        CurrentNick    = "pupil";
        CurrentProfile = {};
        CurrentProfile.FullName.Set("Иванов Петр");
        CurrentProfile.TotalScore   = 100;
        CurrentProfile.TotalSeconds = 50;
        SetLoggedOutMenus();
        SetUserMenus();
    }
};

}  // namespace

TEST_F(DrillTest, ExamplesStayInTheRange) {
    // The bound itself is never drawn as an operand: with 9 the operands run from 0 to 8.
    RangeBound       = 9;
    bool sawAddition = false, sawSubtraction = false;
    int32_t largestSum = 0;
    for (int i = 0; i < 3000; ++i) {
        NewExample();
        ASSERT_GE(Operand1, 0);
        ASSERT_LE(Operand1, 8);
        ASSERT_GE(Operand2, 0);
        ASSERT_LE(Operand2, 8);
        if (IsAddition) {
            sawAddition = true;
            largestSum  = std::max(largestSum, ExpectedResult());
        } else {
            sawSubtraction = true;
            ASSERT_GE(ExpectedResult(), 0);
        }
    }
    EXPECT_TRUE(sawAddition && sawSubtraction);
    // 8 + 8, the largest sum possible. With evenly drawn signs and operands it comes up about once
    // in 162 examples, so 3000 examples practically cannot miss it.
    EXPECT_EQ(16, largestSum);
}

TEST_F(DrillTest, ScoringSequences) {
    struct Case {
        // The answer that completes a streak earns or costs the special points in place of the
        // usual one, and the count then starts over. A streak length of 0 acts like 1: every such
        // answer gets the special points.
        int32_t bonusStreak, penaltyStreak, bonusPoints, penaltyPoints;
        const char* answers;  // R right, W wrong (then corrected)
        std::vector<const char*> steps;
        int32_t score;
    };
    // Traced for {2, 2, 3, 4}: the second right answer in a row gives 3 instead of 1, the second
    // wrong one costs 4 instead of 1, and 1 + 3 - 1 - 4 + 1 = 0. In WRW the right answer breaks
    // the wrong streak, so the last one costs only 1.
    const Case cases[] = {
        {5, 2, 2, 2, "RRRRRR", {"+1", "+1", "+1", "+1", "+2", "+1"}, 7},
        {5, 2, 2, 2, "WWW", {"-1", "-2", "-1"}, -4},
        {5, 2, 2, 2, "RRWRR", {"+1", "+1", "-1", "+1", "+1"}, 3},
        {1, 2, 2, 2, "RR", {"+2", "+2"}, 4},
        {0, 0, 2, 2, "RW", {"+2", "-2"}, 0},
        {5, 1, 2, 2, "WW", {"-2", "-2"}, -4},
        {2, 2, 3, 4, "RRWWR", {"+1", "+3", "-1", "-4", "+1"}, 0},
        {1, 1, 3, 4, "RWW", {"+3", "-4", "-4"}, -5},
        {5, 2, 2, 2, "WRW", {"-1", "+1", "-1"}, -1},
    };
    for (const Case& c : cases) {
        BonusStreak   = c.bonusStreak;
        PenaltyStreak = c.penaltyStreak;
        BonusPoints   = c.bonusPoints;
        PenaltyPoints = c.penaltyPoints;
        // Without these resets the score and a half-finished streak would run over into the next
        // case.
        DrillScore    = 0;
        RightStreak   = 0;
        WrongStreak   = 0;
        for (size_t i = 0; c.answers[i]; ++i) {
            ShowExample(7, true, 5);
            Enter(c.answers[i] == 'R' ? "12" : "13");
            EXPECT_EQ(c.steps[i], Form1->StaticText8->Caption()) << c.answers << " answer " << i;
            // The correction has to be typed before the next example. It earns nothing: WWW ends
            // at -1 - 2 - 1 = -4 although each wrong answer was put right.
            if (c.answers[i] == 'W') Form1->Edit1->SetText("12");
            EXPECT_FALSE(MustCorrect);
        }
        EXPECT_EQ(c.score, DrillScore) << c.answers;
        EXPECT_EQ(IntToStr(c.score), Form1->StaticText4->Caption());
    }
}

TEST_F(DrillTest, AnswersReadAsNumbers) {
    struct Case {
        const char* typed;
        bool right;
    };
    // The expected result is 7. Leading zeros, a plus sign, spaces around the number and the
    // hexadecimal prefixes $ and 0x are accepted. Trailing letters, inner spaces and a value
    // beyond 32 bits count as errors instead of being ignored.
    const Case cases[] = {{"007", true}, {"+7", true},   {" 7 ", true},    {"$7", true},          {"0x7", true},
                          {"7a", false}, {"1 2", false}, {"seven", false}, {"70000000000", false}};
    for (const Case& c : cases) {
        ShowExample(3, true, 4);
        DrillErrors = 0;
        Enter(c.typed);
        EXPECT_EQ(c.right ? 0 : 1, DrillErrors) << c.typed;
        EXPECT_EQ(!c.right, MustCorrect) << c.typed;
        // The wrong cases are never corrected here, so the correction state is lifted by hand;
        // left on, it would make the next Enter do nothing.
        MustCorrect = false;
        Form1->Timer2->SetEnabled(false);
    }
}

TEST_F(DrillTest, EmptyAnswerDoesNothing) {
    ShowExample(3, true, 4);
    // Cleared first, so that the check at the end speaks of this answer and not of an earlier
    // accepted one.
    AnswerAccepted = false;
    Enter("   \t");
    // An answer of blanks alone is wiped from the box but is not judged: it costs no point and
    // counts no error.
    EXPECT_EQ("", Form1->Edit1->Text());
    EXPECT_EQ(0, DrillErrors);
    EXPECT_EQ(0, DrillScore);
    EXPECT_FALSE(AnswerAccepted);
}

TEST_F(DrillTest, WrongAnswerMustBeCorrected) {
    ShowExample(7, true, 5);
    AnswerAccepted = false;
    // 7 + 5 is 12, so this is counted as an error and the correction begins. The box is emptied as
    // well, since the digits pressed next make 13 and not 1013.
    Enter("10");
    EXPECT_TRUE(MustCorrect);
    EXPECT_EQ("Введите правильный ответ", Form1->StaticText16->Caption());
    EXPECT_EQ("1", Form1->StaticText6->Caption());
    EXPECT_TRUE(Form1->Timer2->Enabled());

    Form1->DigitButtonClick(Form1->Button7);  // "1"
    Form1->DigitButtonClick(Form1->Button9);  // "3"
    // A text that does not match during the correction simply stays in the box; it is not a second
    // error.
    EXPECT_EQ("13", Form1->Edit1->Text());
    Form1->Button11Click(Form1->Button11);  // Enter does nothing while correcting
    EXPECT_EQ(1, DrillErrors);
    // Takes away the last character only, so 13 becomes 1 and the next digit can complete 12.
    Form1->Button14Click(Form1->Button14);
    EXPECT_EQ("1", Form1->Edit1->Text());
    EXPECT_FALSE(AnswerAccepted);
    Form1->DigitButtonClick(Form1->Button8);  // "2" makes 12
    // The matching digit alone ends the correction, without Enter.
    EXPECT_TRUE(AnswerAccepted);
    EXPECT_FALSE(MustCorrect);
    EXPECT_EQ("", Form1->Edit1->Text());
    EXPECT_EQ("", Form1->StaticText16->Caption());
    EXPECT_FALSE(Form1->Timer2->Enabled());
    // The penalty stands after the correction: no point is given back and none is added.
    EXPECT_EQ(-1, DrillScore);
    EXPECT_EQ(1, DrillErrors);
}

TEST_F(DrillTest, AJudgedExampleIsNotJudgedAgain) {
    ShowExample(2, true, 2);
    // No drill loop runs here to enable the controls, so the test does it and disables them again
    // at the end.
    Form1->Edit1->SetEnabled(true);
    Form1->Button11->SetEnabled(true);
    // The pupil types the answer again and presses Enter while the right answer's events are handled.
    PostMessageW(Form1->Edit1->Handle(), WM_CHAR, '4', 0);
    // Posted rather than sent, so both messages stay in the queue until messages are handled
    // inside the Enter below.
    PostMessageW(Form1->Button11->Handle(), BM_CLICK, 0, 0);
    Enter("4");
    // Without this check the test could pass for nothing: had the queued messages not been
    // handled, a score of 1 would not show that the second answer was refused.
    EXPECT_EQ("4", Form1->Edit1->Text()) << "the second answer reached the box";
    EXPECT_EQ(1, DrillScore);
    EXPECT_EQ("+1", Form1->StaticText8->Caption());
    Form1->Edit1->SetEnabled(false);
    Form1->Button11->SetEnabled(false);
}

TEST_F(DrillTest, HintBlinksBetweenEightAndTenPoints) {
    MustCorrect = true;
    Form1->StaticText16->SetCaption("Введите правильный ответ");
    Form1->StaticText16->SetFontSize(8);
    // The timer's handler is called directly, so each call is one blink and the test need not wait
    // for real ticks.
    Form1->Timer2Timer(Form1->Timer2);
    EXPECT_EQ(10, Form1->StaticText16->FontSize());
    Form1->Timer2Timer(Form1->Timer2);
    EXPECT_EQ(8, Form1->StaticText16->FontSize());
    MustCorrect = false;
    // Switched on so that the last check means something: a tick with no correction pending clears
    // the hint and stops its own timer.
    Form1->Timer2->SetEnabled(true);
    Form1->Timer2Timer(Form1->Timer2);
    EXPECT_EQ("", Form1->StaticText16->Caption());
    EXPECT_FALSE(Form1->Timer2->Enabled());
}

TEST_F(DrillTest, StartIsRefusedWithoutAPupil) {
    struct Case {
        const char* nick;
        const char* message;
    };
    for (const Case& c : {Case{"ADM", "ADM - администратор,Зайдите с другим пользователем"},
                          Case{"", "Необходимо зайти с каким-нибудь именем (создайте пользователя)"}}) {
        boxes_.Clear();
        CurrentNick = c.nick;
        Form1->N7Click(Form1->N7);
        // The refusal must be the one and only box, so the question about the goal was never
        // asked.
        EXPECT_EQ(std::vector<AnsiString>{c.message}, boxes_.Texts());
    }
}

TEST_F(DrillTest, GoalInputRefusals) {
    LogInPupil();
    const AnsiString unclear = "Непонятное число наверное вы написали римскими цифрами , я такие числа не понимаю";
    struct Case {
        int button;
        const char* typed;
        AnsiString message;
    };
    // Cancel is answered like an unreadable number, whatever was typed. A space after the number
    // is refused, while the leading one in the next test's goal is accepted. -3 can be read but is
    // negative, and so gets a message of its own.
    const Case cases[] = {{IDOK, "7a", unclear},
                          {IDOK, "", unclear},
                          {IDCANCEL, "5", unclear},
                          {IDOK, "12 ", unclear},
                          {IDOK, "-3", "Вы что полный двоечник?"}};
    for (const Case& c : cases) {
        boxes_.Clear();
        boxes_.Answer(c.button, AnsiString(c.typed));
        Form1->N7Click(Form1->N7);
        // The question and then the refusal. The test stops here if the count differs, because
        // both boxes are indexed below.
        ASSERT_EQ(2u, boxes_.Boxes().size()) << c.typed;
        EXPECT_EQ("Введите число", boxes_.Boxes()[0].Caption);
        EXPECT_EQ("Введите до скольки очков мы с вами работаем", boxes_.Boxes()[0].Text);
        EXPECT_EQ(c.message, boxes_.Boxes()[1].Text) << c.typed;
        EXPECT_FALSE(Form1->Edit1->Enabled());
    }
}

TEST_F(DrillTest, DrillToTheGoalEndsInTheRecordsTable) {
    LogInPupil();
    // A leftover error count; the drill must start it anew, so one wrong answer ends it at 1 and
    // not at 10.
    Form1->StaticText6->SetCaption("9");
    boxes_.Answer(IDOK, AnsiString(" +3"));
    // The drill lasts under a second: its clock is put forward before the last answer.
    constexpr int32_t kSeconds = 700;
    // The score goes -1, 0, 1, 2 and, after the clock has been put forward, 3, which is the goal.
    // The correction in the second step scores nothing.
    Pupil pupil({AnswerWrong(), TypeRightResult(), AnswerRight(), AnswerRight(), AnswerRight(),
                 [] { DrillSeconds = kSeconds; }, AnswerRight()});
    Form1->N7Click(Form1->N7);
    // At least, not exactly: the clock may still tick between the last two steps.
    ASSERT_GE(DrillSeconds, kSeconds);

    EXPECT_EQ("Приготовились!   Удачи!", boxes_.Boxes().at(1).Text);
    // -1, then three right answers reach 2 and the fourth 3.
    EXPECT_EQ("3", Form1->StaticText8->Caption());
    EXPECT_EQ("0", Form1->StaticText4->Caption());
    EXPECT_EQ("?", Form1->StaticText1->Caption());
    EXPECT_EQ("1", Form1->StaticText6->Caption());
    EXPECT_FALSE(Form1->Edit1->Enabled());
    EXPECT_TRUE(Form1->N1->Enabled());
    // The running score is back at 0 while StaticText8 still shows the 3 points reached.
    EXPECT_EQ(0, DrillScore);
    EXPECT_EQ(103, CurrentProfile.TotalScore);

    AnsiString table = ReadWholeFile(folder_.File("20record.config"));
    // One entry takes 780 bytes, so this is a table of exactly one entry.
    ASSERT_EQ(780u, table.size());
    RecordsEntry entry;
    std::memcpy(&entry, table.data(), sizeof(entry));
    EXPECT_EQ("pupil", entry.Nick.Get());
    EXPECT_EQ("Иванов Петр", entry.FullName.Get());
    EXPECT_EQ(3, entry.Score);
    EXPECT_EQ(1, entry.Errors);
    // The division drops the fraction: 700 seconds for 3 points give 70000 / 3 = 23333.
    EXPECT_EQ(DrillSeconds * 100 / 3, entry.TimePerPoint) << "hundredths of a second per point";

    AnsiString profile = ReadWholeFile(folder_.File("pupil.vorkel"));
    ASSERT_EQ(468u, profile.size());
    int32_t totalScore;
    // Read at fixed offsets instead of through the profile's type, so a change of the file's
    // layout shows: the score fills the last 4 of the 468 bytes and the seconds the 4 before them.
    std::memcpy(&totalScore, profile.data() + 464, 4);
    EXPECT_EQ(103, totalScore);
    int32_t totalSeconds;
    std::memcpy(&totalSeconds, profile.data() + 460, 4);
    EXPECT_EQ(50 + DrillSeconds, totalSeconds);

    EXPECT_TRUE(Form11->Visible());
    EXPECT_EQ(1, Form11->StringGrid1->Row());
    EXPECT_EQ("pupil", Form11->StringGrid1->Cell(1, 1));
}

// A second drill of the session starts with its clock at 0 and no right
// answers in a row, whatever the first one left.
TEST_F(DrillTest, EachDrillStartsItsClockAndItsStreakAnew) {
    LogInPupil();
    // Two right answers in a row are enough for the bonus, so a single one left over from the
    // first drill would change the second drill's score.
    BonusStreak = 2;
    BonusPoints = 3;
    constexpr int32_t kFirstDrillSeconds = 700;
    boxes_.Answer(IDOK, AnsiString("1"));
    {
        // One right answer: the first drill ends with a streak of one.
        Pupil pupil({[] { DrillSeconds = kFirstDrillSeconds; }, AnswerRight()});
        Form1->N7Click(Form1->N7);
    }
    // The leftover the test depends on: with no streak left by the first drill, the second would
    // show nothing.
    ASSERT_EQ(1, RightStreak);
    // Kept now, because the second drill sets the same global back to 0.
    const int32_t firstSeconds = DrillSeconds;
    boxes_.Answer(IDOK, AnsiString("2"));
    {
        // +1, then +3 for two in a row: 4; a streak carried over would end it at 3.
        Pupil pupil({AnswerRight(), AnswerRight()});
        Form1->N7Click(Form1->N7);
    }

    AnsiString table = ReadWholeFile(folder_.File("20record.config"));
    ASSERT_EQ(2 * 780u, table.size());
    RecordsEntry second;
    std::memcpy(&second, table.data() + 780, sizeof(second));
    EXPECT_EQ(4, second.Score);
    // A clock that went on from the first drill would stand at 700 or more.
    EXPECT_LT(DrillSeconds, kFirstDrillSeconds);
    EXPECT_EQ(DrillSeconds * 100 / 4, second.TimePerPoint);
    // The profile gathers both drills: the starting 50 seconds, then the time of each.
    EXPECT_EQ(50 + firstSeconds + DrillSeconds, CurrentProfile.TotalSeconds);
}

// Another program holds the table open without sharing: the append and the
// records window fail, the drill still counts and the main window is idle again.
TEST_F(DrillTest, FailedAppendIsToldAndTheWindowReturnsToIdle) {
    LogInPupil();
    const AnsiString table = folder_.File("20record.config");
    // One entry's length of a recognizable byte, so any write to the table would show in the
    // comparison below.
    WriteWholeFile(table, AnsiString(780, 'r'));
    // Share mode 0 makes every other open of the table fail until this handle is closed.
    HANDLE holder = CreateFileW(ToWide(table).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    boxes_.Answer(IDOK, AnsiString("1"));
    Pupil pupil({AnswerRight()});
    EXPECT_THROW(Form1->N7Click(Form1->N7), EInOutError);  // the records window cannot read the table
    // Released before the checks, which read the table themselves.
    CloseHandle(holder);

    const AnsiString told   = boxes_.Texts().back();
    const AnsiString prefix = "Не удалось записать таблицу рекордов " + table + ": ";
    EXPECT_EQ(prefix, told.substr(0, prefix.size()));
    // The reason after the prefix may differ between systems, so only its presence is checked.
    EXPECT_GT(told.size(), prefix.size());
    EXPECT_EQ(AnsiString(780, 'r'), ReadWholeFile(table));
    EXPECT_EQ(101, CurrentProfile.TotalScore);
    AnsiString profile = ReadWholeFile(folder_.File("pupil.vorkel"));
    ASSERT_EQ(468u, profile.size());
    int32_t totalScore;
    std::memcpy(&totalScore, profile.data() + 464, 4);
    EXPECT_EQ(101, totalScore);
    for (TMenuItem* top : {Form1->N1, Form1->N2, Form1->N4}) EXPECT_TRUE(top->Enabled()) << top->Name();
    EXPECT_FALSE(Form1->Edit1->Enabled());
    EXPECT_FALSE(Form1->Button11->Enabled());
    EXPECT_EQ("?", Form1->StaticText1->Caption());
    EXPECT_EQ(0, DrillScore);
}

TEST_F(DrillTest, PauseComesAfterTheCorrection) {
    LogInPupil();
    boxes_.Answer(IDOK, AnsiString("1"));
    // The pause is asked for while the wrong answer still awaits its correction. The score then
    // goes from -1 through 0 to the goal of 1.
    Pupil pupil({AnswerWrong(), [] { Form1->Button10Click(Form1->Button10); }, TypeRightResult(), AnswerRight(),
                 AnswerRight()});
    Form1->N7Click(Form1->N7);
    std::vector<AnsiString> texts = boxes_.Texts();
    auto pause                    = std::find(texts.begin(), texts.end(),
                                              "Нажмите OK для продолжения тренировки или Отмена для  выхода из программы");
    ASSERT_NE(texts.end(), pause);
    // A box does come before the pause: the goal question alone already precedes it, so stepping
    // back by one stays within the list.
    EXPECT_EQ("Решите текущий пример и немного отдохнем", *(pause - 1));
    // The request is used up by the pause; left set, it would ask for another one.
    EXPECT_FALSE(PauseRequested);
    EXPECT_EQ("1", Form1->StaticText8->Caption());
}

TEST_F(DrillTest, ClockStandsStillWhileThePauseBoxIsUp) {
    LogInPupil();
    // A goal of 2 keeps the drill going after the pause, so that a step can look at the clock
    // before the last answer.
    boxes_.Answer(IDOK, AnsiString("2"));
    PauseBoxClock clockDuringPause;
    bool clockAfterPause = false;
    Pupil pupil({[] { Form1->Button10Click(Form1->Button10); }, AnswerRight(),
                 [&] { clockAfterPause = Form1->Timer1->Enabled(); }, AnswerRight()});
    Form1->N7Click(Form1->N7);
    // A list of one false: exactly one pause box came up, and the clock was off during it.
    EXPECT_EQ(std::vector<bool>{false}, clockDuringPause.Running());
    EXPECT_TRUE(clockAfterPause) << "OK lets the clock run again";
}

TEST_F(DrillTest, LoginIsRefusedWhileADrillRuns) {
    LogInPupil();
    boxes_.Answer(IDOK, AnsiString("1"));
    AnsiString nickDuringDrill;
    // The nick is noted by a step inside the drill, right after the login attempt, and the last
    // answer then lets the drill end.
    Pupil pupil({[] { Form1->N6Click(Form1->N6); }, [] { Form4->Button1Click(Form4->Button1); },
                 [&] { nickDuringDrill = CurrentNick; }, AnswerRight()});
    Form1->N7Click(Form1->N7);
    // The drill does not close the login window that the first step opened, so the test hides it.
    Form4->Hide();
    EXPECT_EQ("pupil", nickDuringDrill);
    std::vector<AnsiString> texts = boxes_.Texts();
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "Сначала закончите тренировку"));
}

TEST_F(DrillTest, SoundsPlayFromTheProgramsSoundFolder) {
    ASSERT_TRUE(SoundDevicePresent()) << "the scripts give Wine a null wave device";
    PlayDrillSound("THEEND");
    Form2->MediaPlayer1->WaitUntilDone();
    EXPECT_TRUE(Form2->MediaPlayer1->IsOpen());
    EXPECT_EQ(ProgramFolder + "sound\\THEEND.wav", Form2->MediaPlayer1->FileName);
}

TEST_F(DrillTest, ASoundFileIsFreeOnceTheNextSoundPlaysAndIsLookedUpAnew) {
    ASSERT_TRUE(SoundDevicePresent()) << "the scripts give Wine a null wave device";
    // Kept because the test points the program at its own folder, where it may overwrite the
    // sounds, and puts the real one back at the end.
    const AnsiString programFolder = ProgramFolder;
    ASSERT_TRUE(ForceFolderPath(folder_.File("sound")));
    for (const char* name : {"BONUS.wav", "ERROR.wav"})
        WriteWholeFile(folder_.File(AnsiString("sound\\") + name), ReadWholeFile(programFolder + "sound\\" + name));
    ProgramFolder = folder_.Path();
    PlayDrillSound("BONUS");
    // Playing the second sound is what lets go of the first one's file.
    PlayDrillSound("ERROR");
    Form2->MediaPlayer1->WaitUntilDone();
    // Succeeds only if the player no longer holds the file.
    EXPECT_NO_THROW(WriteWholeFile(folder_.File("sound\\BONUS.wav"), "not a wave file"));
    PlayDrillSound("BONUS");
    Form2->MediaPlayer1->WaitUntilDone();
    // Had the player kept the first recording, it would be open and playing now; a file that is
    // not a wave leaves it closed.
    EXPECT_FALSE(Form2->MediaPlayer1->IsOpen()) << "the replaced file is the one opened";
    ProgramFolder = programFolder;
}

TEST_F(DrillTest, SoundsThatCannotPlayAreSkippedAndTheAnswersScoreAsWithoutSound) {
    ASSERT_TRUE(SoundDevicePresent()) << "the scripts give Wine a null wave device";
    const KeepValue keepProgramFolder(ProgramFolder);
    ProgramFolder = folder_.Path();
    ASSERT_TRUE(ForceFolderPath(folder_.File("sound")));
    for (const char* name : {"BONUS", "-BONUS", "ERROR"})
        WriteWholeFile(folder_.File(AnsiString("sound\\") + name + ".wav"), "not a wave file");
    const char* answers                  = "RRRRRWWR";
    const std::vector<const char*> steps = {"+1", "+1", "+1", "+1", "+2", "-1", "-2", "+1"};
    for (size_t i = 0; answers[i]; ++i) {
        ShowExample(7, true, 5);
        // Reset for each answer, so that the check at the end of the loop cannot be met by the one
        // before.
        AnswerAccepted = false;
        EXPECT_NO_THROW(Enter(answers[i] == 'R' ? "12" : "13")) << "answer " << i;
        EXPECT_EQ(steps[i], Form1->StaticText8->Caption()) << "answer " << i;
        if (answers[i] == 'W') Form1->Edit1->SetText("12");
        EXPECT_TRUE(AnswerAccepted) << "answer " << i;
    }
    // 1 + 1 + 1 + 1 + 2 - 1 - 2 + 1 = 4, with a bonus at the fifth right answer and a penalty at
    // the second wrong one, just as when the sounds play.
    EXPECT_EQ(4, DrillScore);
    EXPECT_EQ(2, DrillErrors);
    // A sound that fails is passed over in silence: no box interrupts the drill.
    EXPECT_TRUE(boxes_.Texts().empty());
    Form2->MediaPlayer1->WaitUntilDone();
    EXPECT_FALSE(Form2->MediaPlayer1->IsOpen());
}
