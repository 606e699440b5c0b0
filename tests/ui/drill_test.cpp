// The drill through the running trainer: the goal, the answers with their
// scoring and correction, the pause, the end with its records entry, and the
// main window closed during a drill.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "support/testsupport.h"
#include "ui/accounts.h"
#include "ui/drill.h"
#include "ui/driver.h"
#include "ui/records.h"

namespace ui {
namespace {

const Pupil kPupil{"Petya", "пароль", "Петров Пётр Ильич"};
const char kRecordsCaption[] = "Таблица рекордов в интервале (0-20)";
const char kAboutCaption[]   = "О программе Таллен v2.6 — команда Quorvin";
const char kHint[]           = "Введите правильный ответ";
const char kPauseRequest[]   = "Решите текущий пример и немного отдохнем";
const char kPauseText[]      = "Нажмите OK для продолжения тренировки или Отмена для  выхода из программы";
const char kNoNumber[]       = "Непонятное число наверное вы написали римскими цифрами , я такие числа не понимаю";
constexpr int kPromptId      = 100;
constexpr int kGoalEditId    = 101;
// Put over the example on show by the driver: the program's next example replaces it.
const char kExampleMark[] = "...";

enum class Input { Keypad, TextAndEnter };

// The main window of a logged-in pupil, driven through a drill.
class DrillWindow {
public:
    DrillWindow(const TrainerProcess& trainer, HWND mainWindow) : trainer_(trainer), window_(mainWindow) {}

    HWND Part(const AnsiString& name) const { return Control(window_, name); }
    AnsiString Text(const AnsiString& name) const { return ReadText(Part(name)); }

    // Asks for the goal and answers the input box with the text, or with Cancel.
    void EnterGoal(const std::optional<AnsiString>& typed) const {
        InvokeMenuItem(window_, "N7");
        const MessageBoxView box = trainer_.WaitForMessageBox();
        EXPECT_EQ(box.caption, "Введите число");
        EXPECT_EQ(ReadText(GetDlgItem(box.window, kPromptId)), "Введите до скольки очков мы с вами работаем");
        EXPECT_EQ(ReadText(GetDlgItem(box.window, kGoalEditId)), "");
        if (typed) SetText(GetDlgItem(box.window, kGoalEditId), *typed);
        PressDialogButton(box, typed ? IDOK : IDCANCEL);
    }

    // Returns once the first example stands.
    void Start(const AnsiString& goal) const { StartDrill(trainer_, window_, goal); }

    int32_t ExpectedResult() const { return ShownResult(Part("StaticText1")); }

    // Posted clicks: they are handled in order, after what was posted before.
    void TypeOnKeypad(const AnsiString& digits) const {
        static const std::map<char, const char*> keys = {
            {'7', "Button1"}, {'8', "Button2"}, {'9', "Button3"}, {'4', "Button4"}, {'5', "Button5"},
            {'6', "Button6"}, {'1', "Button7"}, {'2', "Button8"}, {'3', "Button9"}, {'0', "Button13"}};
        for (char digit : digits) ClickButton(Part(keys.at(digit)));
    }

    // Enters the answer without waiting for it: an answer that reaches the goal
    // ends the drill at once, and its score may be back at 0 before it is read.
    void Enter(const AnsiString& answer, Input input) const {
        if (input == Input::Keypad) {
            TypeOnKeypad(answer);
            ClickButton(Part("Button11"));
        } else {
            SetText(Part("Edit1"), answer);
            PressEnter(Part("Edit1"));
        }
    }

    // Enters an answer that leaves the drill running, and returns once it has been judged.
    void Answer(const AnsiString& answer, Input input) const {
        const AnsiString example = Text("StaticText1"), score = Text("StaticText4");
        Enter(answer, input);
        if (!WaitUntil([&] { return Text("StaticText4") != score || !Text("StaticText16").empty(); }))
            throw DriverError("the answer " + answer + " to " + example + " was not judged; the answer box reads \"" +
                              Text("Edit1") + "\"");
    }

    AnsiString RightAnswer() const { return IntToStr(ExpectedResult()); }
    AnsiString WrongAnswer() const { return IntToStr(ExpectedResult() + 1); }

    // Enters the right answer and returns once the next example stands.
    void AnswerRight(Input input) const {
        const AnsiString answer = RightAnswer();
        MarkExample();
        Answer(answer, input);
        AwaitNextExample();
    }

    // Marks the example on show, so that the next one is seen even when it is the same.
    void MarkExample() const { SetText(Part("StaticText1"), kExampleMark); }
    void AwaitNextExample() const {
        if (!WaitUntil([&] { return Text("StaticText1") != kExampleMark; }))
            throw DriverError("no example came after the one marked");
    }

    void ExpectScoring(const AnsiString& step, const AnsiString& score, const AnsiString& errors) const {
        EXPECT_EQ(Text("StaticText8"), step);
        EXPECT_EQ(Text("StaticText4"), score);
        EXPECT_EQ(Text("StaticText6"), errors);
    }

    // The drill's time on the clock; 0 before its first tick.
    int32_t ClockSeconds() const {
        const AnsiString clock = Text("StaticText11");
        if (clock == "-") return 0;
        int32_t hours = 0, minutes = 0, seconds = 0;
        if (clock.size() < 7 || !ParseInteger(clock.substr(0, clock.size() - 6), hours) ||
            !ParseInteger(clock.substr(clock.size() - 5, 2), minutes) ||
            !ParseInteger(clock.substr(clock.size() - 2), seconds))
            throw DriverError("the clock reads \"" + clock + "\"");
        return hours * 3600 + minutes * 60 + seconds;
    }

private:
    const TrainerProcess& trainer_;
    HWND window_;
};

class DrillTest : public TrainerTest {
protected:
    AnsiString ProfileFile() const { return folder_.File(kPupil.nick + ".vorkel"); }
    AnsiString RecordsTable() const { return folder_.File("20record.config"); }

    // Creates the pupil, gives the profile these totals and logs in.
    void LogInWithTotals(const TrainerProcess& trainer, HWND mainWindow, const ProfileTotals& totals) const {
        CreatePupil(trainer, mainWindow, kPupil);
        WriteProfileTotals(ProfileFile(), totals);
        LogIn(trainer, mainWindow, kPupil.nick, kPupil.password);
    }
};

TEST_F(DrillTest, ReachingTheGoalStoresTheEntryAndTheTotalsAndSelectsTheNewRow) {
    // Quicker and slower drills than this one: the new row lands between them.
    const std::vector<Entry> others = {{"Ann", "Анна", 1, 30, "01-09-2023 10:15:00", 0},
                                       {"Bob", "Борис", 2, 40, "02-09-2023 10:15:00", 1},
                                       {"Cid", "Сидор", 99999, 3, "03-09-2023 10:15:00", 9}};
    AnsiString table;
    for (const Entry& entry : others) table += EntryBytes(entry);
    WriteWholeFile(RecordsTable(), table);
    TrainerProcess trainer(folder_.Path());
    HWND mainWindow = trainer.WaitForMainWindow();
    LogInWithTotals(trainer, mainWindow, {100, 40});
    const DrillWindow drill(trainer, mainWindow);

    drill.Start("3");
    drill.AnswerRight(Input::Keypad);
    ASSERT_TRUE(WaitForText(drill.Part("StaticText11"), "0:00:02")) << "the clock does not run";
    drill.AnswerRight(Input::TextAndEnter);
    drill.Enter(drill.RightAnswer(), Input::Keypad);

    HWND records = trainer.WaitForWindow(kRecordsCaption);
    ASSERT_TRUE(WaitForText(drill.Part("StaticText1"), "?")) << "the main window is not reset after the drill";
    EXPECT_EQ(drill.Text("StaticText8"), "3");
    EXPECT_EQ(drill.Text("StaticText4"), "0");
    const int32_t seconds = drill.ClockSeconds();
    EXPECT_GE(seconds, 2);

    const Entry added{kPupil.nick, kPupil.fullName, seconds * 100 / 3, 3, "", 0};
    const std::vector<Entry> stored = EntriesOf(ReadWholeFile(RecordsTable()));
    ASSERT_EQ(stored.size(), others.size() + 1);
    EXPECT_EQ(std::vector<Entry>(stored.begin(), stored.end() - 1), others);
    Entry last = stored.back();
    last.endTime.clear();
    EXPECT_EQ(last, added);
    EXPECT_EQ(ReadProfileTotals(ProfileFile()), (ProfileTotals{100 + seconds, 43}));

    HWND grid        = Control(records, "StringGrid1");
    const auto cells = GridCells(grid);
    ASSERT_EQ(cells.size(), others.size() + 2);
    int newRow = 0;
    for (int row = 1; row < static_cast<int>(cells.size()); ++row)
        if (cells[row].size() > 1 && cells[row][1] == kPupil.nick) newRow = row;
    ASSERT_GT(newRow, 1) << "the new row must not be the first";
    const POINT current = GridCurrentCell(grid);
    EXPECT_EQ(current.x, 1);
    EXPECT_EQ(current.y, newRow);

    CloseAndExpectCleanExit(trainer, mainWindow);
}

// True when the point in the middle of the control shows its own window, not one over it.
bool ShowsThrough(HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    const POINT middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    return GetAncestor(WindowFromPoint(middle), GA_ROOT) == GetAncestor(control, GA_ROOT);
}

// Windows stand in the order they came to the front: a window shown by its
// command comes to the front, and the main window does for every example.
TEST_F(DrillTest, TheMainWindowComesToTheFrontForEveryExampleAndAWindowByItsCommand) {
    TrainerProcess trainer(folder_.Path());
    HWND mainWindow = trainer.WaitForMainWindow();
    LogInWithTotals(trainer, mainWindow, {0, 0});
    InvokeMenuItem(mainWindow, "N11");
    HWND records = trainer.WaitForWindow(kRecordsCaption);
    InvokeMenuItem(mainWindow, "N5");
    HWND about = trainer.WaitForWindow(kAboutCaption);
    ASSERT_TRUE(WaitUntil([&] { return IsAbove(about, records) && GetForegroundWindow() == about; }));
    SendMenuCommand(mainWindow, "N11");
    EXPECT_TRUE(IsAbove(records, about)) << "the records window stays behind after its command";
    EXPECT_EQ(GetForegroundWindow(), records);

    const DrillWindow drill(trainer, mainWindow);
    // The display takes the activation of the window active before a box, given
    // back as the box goes, a moment later: the main window is waited for.
    const auto mainWindowInFront = [&] {
        return IsAbove(mainWindow, records) && IsAbove(mainWindow, about) && GetForegroundWindow() == mainWindow &&
               ShowsThrough(drill.Part("StaticText1")) && ShowsThrough(drill.Part("Edit1"));
    };
    drill.Start("2");
    EXPECT_TRUE(WaitUntil(mainWindowInFront)) << "the drill starts behind other windows";

    // The records window put over the main window, as a click on it would: the next example lifts the main window.
    SetWindowPos(records, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(IsAbove(records, mainWindow));
    drill.AnswerRight(Input::TextAndEnter);
    EXPECT_TRUE(WaitUntil(mainWindowInFront)) << "the next example stays behind the records window";

    drill.Enter(drill.RightAnswer(), Input::Keypad);
    ASSERT_TRUE(WaitForText(drill.Part("StaticText1"), "?"));
    EXPECT_TRUE(IsAbove(records, mainWindow)) << "the records of the drill are not shown in front";
    CloseAndExpectCleanExit(trainer, mainWindow);
}

// Wrong answers first, then a run of right ones, with the default scoring
// (bonus after 5 right answers, penalty after 2 wrong ones, 2 points each).
TEST_F(DrillTest, AnswersScoreStepByStepAndWrongOnesMustBeCorrected) {
    TrainerProcess trainer(folder_.Path());
    HWND mainWindow = trainer.WaitForMainWindow();
    LogInWithTotals(trainer, mainWindow, {0, 0});
    const DrillWindow drill(trainer, mainWindow);
    drill.Start("5");
    HWND answerBox = drill.Part("Edit1");

    // Enter on blanks only: they go, and nothing is judged.
    SetText(answerBox, "   ");
    TypeChars(answerBox, "\r");
    ASSERT_TRUE(WaitForText(answerBox, ""));
    drill.ExpectScoring("0", "0", "");
    // Enter on the empty box: the right answer typed after it still scores.
    TypeChars(answerBox, "\r");
    drill.AnswerRight(Input::Keypad);
    drill.ExpectScoring("+1", "1", "");

    const AnsiString example = drill.Text("StaticText1");
    drill.Answer(drill.WrongAnswer(), Input::TextAndEnter);
    drill.ExpectScoring("-1", "0", "1");
    EXPECT_EQ(drill.Text("StaticText16"), kHint);
    SetText(answerBox, drill.WrongAnswer());
    EXPECT_EQ(drill.Text("StaticText16"), kHint) << "another wrong value is no correction";
    EXPECT_EQ(drill.Text("StaticText1"), example);
    const AnsiString right = drill.RightAnswer();
    drill.MarkExample();
    SetText(answerBox, right + " ");
    EXPECT_EQ(drill.Text("StaticText16"), "") << "the right result is taken without Enter";
    EXPECT_EQ(ReadText(answerBox), "");
    drill.AwaitNextExample();
    drill.ExpectScoring("-1", "0", "1");

    // The run of wrong answers goes on across the correction.
    drill.Answer(drill.WrongAnswer(), Input::Keypad);
    drill.ExpectScoring("-2", "-2", "2");
    const AnsiString corrected = drill.RightAnswer();
    drill.MarkExample();
    drill.TypeOnKeypad(corrected);
    ASSERT_TRUE(WaitForText(drill.Part("StaticText16"), ""));
    drill.AwaitNextExample();
    drill.ExpectScoring("-2", "-2", "2");

    const struct {
        const char* step;
        const char* score;
    } run[] = {{"+1", "-1"}, {"+1", "0"}, {"+1", "1"}, {"+1", "2"}, {"+2", "4"}};
    for (const auto& expected : run) {
        drill.AnswerRight(Input::TextAndEnter);
        drill.ExpectScoring(expected.step, expected.score, "2");
    }
    drill.Enter(drill.RightAnswer(), Input::TextAndEnter);
    trainer.WaitForWindow(kRecordsCaption);
    ASSERT_TRUE(WaitForText(drill.Part("StaticText1"), "?"));
    EXPECT_EQ(drill.Text("StaticText8"), "5") << "the final score after +1";
    const std::vector<Entry> stored = EntriesOf(ReadWholeFile(RecordsTable()));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].score, 5);
    EXPECT_EQ(stored[0].errors, 2);

    CloseAndExpectCleanExit(trainer, mainWindow);
}

TEST_F(DrillTest, GoalInputRefusesWhatIsNoPositiveNumberAndZeroEndsTheProgram) {
    const struct {
        std::optional<AnsiString> typed;  // nothing: Cancel
        const char* message;
    } refusals[] = {{"7a", kNoNumber}, {"", kNoNumber}, {std::nullopt, kNoNumber}, {"-3", "Вы что полный двоечник?"}};
    TrainerProcess trainer(folder_.Path());
    HWND mainWindow = trainer.WaitForMainWindow();
    LogInWithTotals(trainer, mainWindow, {0, 0});
    const DrillWindow drill(trainer, mainWindow);
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.typed.value_or("Cancel"));
        drill.EnterGoal(refusal.typed);
        trainer.AcceptMessageBox(refusal.message);
        EXPECT_EQ(drill.Text("StaticText1"), "?");
        EXPECT_FALSE(IsWindowEnabled(drill.Part("Edit1")));
    }

    const AnsiString profile = ReadWholeFile(ProfileFile());
    drill.EnterGoal("0");
    trainer.AcceptMessageBox("Ну тогда досвидания!");
    ASSERT_TRUE(trainer.WaitForExit());
    EXPECT_EQ(trainer.ExitCode(), 0u);
    EXPECT_EQ(ReadWholeFile(ProfileFile()), profile);
    EXPECT_FALSE(FileExistsAt(RecordsTable()));
}

// Each text reads as 12 and starts a drill; the process object ends the program.
TEST_F(DrillTest, GoalInputReadsBlanksSignsAndHexadecimal) {
    for (const char* goal : {" 12", "+12", "$C"}) {
        SCOPED_TRACE(goal);
        TrainerProcess trainer(folder_.Path());
        HWND mainWindow = trainer.WaitForMainWindow();
        if (!FileExistsAt(ProfileFile())) CreatePupil(trainer, mainWindow, kPupil);
        LogIn(trainer, mainWindow, kPupil.nick, kPupil.password);
        const DrillWindow drill(trainer, mainWindow);
        drill.Start(goal);
        EXPECT_TRUE(IsWindowEnabled(drill.Part("Edit1")));
    }
}

TEST_F(DrillTest, PauseAskedDuringACorrectionComesAfterItAndCancelSavesTheTotals) {
    TrainerProcess trainer(folder_.Path());
    HWND mainWindow = trainer.WaitForMainWindow();
    LogInWithTotals(trainer, mainWindow, {100, 40});
    const DrillWindow drill(trainer, mainWindow);
    drill.Start("50");

    const AnsiString example = drill.Text("StaticText1");
    drill.Answer(drill.WrongAnswer(), Input::TextAndEnter);
    ClickButton(drill.Part("Button10"));
    trainer.AcceptMessageBox(kPauseRequest);
    SetText(drill.Part("Edit1"), drill.WrongAnswer());
    EXPECT_FALSE(trainer.MessageBoxOpen()) << "no pause before the correction";
    ClickButton(drill.Part("Button12"));
    drill.TypeOnKeypad(drill.RightAnswer());
    MessageBoxView pause = trainer.WaitForMessageBox();
    EXPECT_EQ(pause.caption, "ПАУЗА");
    EXPECT_EQ(pause.text, kPauseText);
    EXPECT_EQ(drill.Text("StaticText16"), "");
    EXPECT_EQ(drill.Text("StaticText1"), example) << "no new example while the pause shows";
    drill.MarkExample();
    PressDialogButton(pause, IDOK);
    drill.AwaitNextExample();

    // The drill goes on: a second wrong answer in a row costs the penalty.
    drill.Answer(drill.WrongAnswer(), Input::TextAndEnter);
    drill.ExpectScoring("-2", "-3", "2");
    ASSERT_TRUE(WaitUntil([&] { return drill.ClockSeconds() >= 1; })) << "the clock does not run";
    ClickButton(drill.Part("Button10"));
    trainer.AcceptMessageBox(kPauseRequest);
    drill.TypeOnKeypad(drill.RightAnswer());
    pause = trainer.WaitForMessageBox();
    EXPECT_EQ(pause.caption, "ПАУЗА");
    const int32_t seconds = drill.ClockSeconds();
    PressDialogButton(pause, IDCANCEL);

    ASSERT_TRUE(trainer.WaitForExit());
    EXPECT_EQ(trainer.ExitCode(), 0u);
    EXPECT_EQ(ReadProfileTotals(ProfileFile()), (ProfileTotals{100 + seconds, 37}));
    EXPECT_FALSE(FileExistsAt(RecordsTable()));
}

TEST_F(DrillTest, MainWindowClosedDuringADrillEndsTheProgramOnlyAfterIt) {
    TrainerProcess trainer(folder_.Path());
    HWND mainWindow = trainer.WaitForMainWindow();
    LogInWithTotals(trainer, mainWindow, {0, 0});
    const DrillWindow drill(trainer, mainWindow);
    drill.Start("1");
    const AnsiString example = drill.Text("StaticText1");

    // The close is handled when the send returns; a main window that closed would not answer after it.
    DWORD_PTR result = 0;
    ASSERT_TRUE(SendMessageTimeoutW(mainWindow, WM_CLOSE, 0, 0, SMTO_NORMAL, kWaitMs, &result));
    AwaitIdle(mainWindow);
    EXPECT_FALSE(trainer.WaitForExit(0));
    EXPECT_TRUE(IsWindowVisible(mainWindow));
    EXPECT_EQ(drill.Text("StaticText1"), example);

    drill.Enter(drill.RightAnswer(), Input::Keypad);
    ASSERT_TRUE(trainer.WaitForExit()) << "the program goes on after the drill";
    EXPECT_EQ(trainer.ExitCode(), 0u);
    const std::vector<Entry> stored = EntriesOf(ReadWholeFile(RecordsTable()));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].nick, kPupil.nick);
    EXPECT_EQ(stored[0].score, 1);
    EXPECT_EQ(ReadProfileTotals(ProfileFile()).score, 1);
}

// Another program holds the table open without sharing: the append and the
// records window fail and say so, the drill still counts, the window is idle
// and the next drill can start.
TEST_F(DrillTest, FailedAppendIsToldAndTheDrillStillCounts) {
    const AnsiString earlier = EntryBytes({"Ann", "Анна", 1, 30, "01-09-2023 10:15:00", 0});
    WriteWholeFile(RecordsTable(), earlier);
    TrainerProcess trainer(folder_.Path());
    HWND mainWindow = trainer.WaitForMainWindow();
    LogInWithTotals(trainer, mainWindow, {100, 40});
    const DrillWindow drill(trainer, mainWindow);
    drill.Start("1");
    HANDLE holder = CreateFileW(ToWide(RecordsTable()).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    drill.Enter(drill.RightAnswer(), Input::Keypad);

    const MessageBoxView told = trainer.WaitForMessageBox(10000);
    const AnsiString prefix = "Не удалось записать таблицу рекордов " + RecordsTable() + ": ";
    EXPECT_EQ(told.text.substr(0, prefix.size()), prefix);
    EXPECT_GT(told.text.size(), prefix.size()) << "no reason given";
    PressDialogButton(told, IDOK);
    const MessageBoxView unread = trainer.WaitForMessageBox();
    EXPECT_EQ(unread.text.substr(0, 9), "I/O error") << unread.text;
    PressDialogButton(unread, IDOK);
    CloseHandle(holder);

    ASSERT_TRUE(WaitForText(drill.Part("StaticText1"), "?")) << "the main window is not reset after the drill";
    EXPECT_FALSE(IsWindowEnabled(drill.Part("Edit1")));
    EXPECT_FALSE(IsWindowEnabled(drill.Part("Button11")));
    const ProfileTotals totals = ReadProfileTotals(ProfileFile());
    EXPECT_EQ(totals.score, 41);
    EXPECT_GE(totals.seconds, 100);
    EXPECT_EQ(ReadWholeFile(RecordsTable()), earlier);

    drill.Start("1");
    drill.Enter(drill.RightAnswer(), Input::Keypad);
    trainer.WaitForWindow(kRecordsCaption);
    ASSERT_TRUE(WaitForText(drill.Part("StaticText1"), "?"));
    EXPECT_EQ(EntriesOf(ReadWholeFile(RecordsTable())).size(), 2u) << "the table takes the next drill";
    CloseAndExpectCleanExit(trainer, mainWindow);
}

// Two trainers of one class share the user folder and finish their drills at
// the same moment, again and again: every entry lands once, none is lost.
TEST_F(DrillTest, TwoTrainersFinishingAtOnceKeepEveryEntry) {
    const Pupil pupils[] = {{"Ира", "1", "Ирина"}, {"Оля", "2", "Ольга"}};
    const Entry earlier{"Ann", "Анна", 1, 30, "01-09-2023 10:15:00", 0};
    WriteWholeFile(RecordsTable(), EntryBytes(earlier));
    WriteSettingString("PathUser", folder_.Path());
    TempFolder programFolders[2];
    std::vector<std::unique_ptr<TrainerProcess>> trainers;
    std::vector<DrillWindow> drills;
    for (int t = 0; t < 2; ++t) {
        trainers.push_back(std::make_unique<TrainerProcess>(programFolders[t].Path()));
        HWND mainWindow = trainers[t]->WaitForMainWindow();
        CreatePupil(*trainers[t], mainWindow, pupils[t]);
        LogIn(*trainers[t], mainWindow, pupils[t].nick, pupils[t].password);
        drills.emplace_back(*trainers[t], mainWindow);
    }
    constexpr int kRounds = 4;
    for (int round = 0; round < kRounds; ++round) {
        for (const DrillWindow& drill : drills) drill.Start("1");
        for (const DrillWindow& drill : drills) drill.TypeOnKeypad(drill.RightAnswer());
        for (const DrillWindow& drill : drills) ClickButton(drill.Part("Button11"));
        for (const DrillWindow& drill : drills)
            ASSERT_TRUE(WaitForText(drill.Part("StaticText1"), "?", 15000)) << "round " << round;
    }

    const std::vector<Entry> stored = EntriesOf(ReadWholeFile(RecordsTable()));
    ASSERT_EQ(stored.size(), 1u + 2 * kRounds);
    EXPECT_EQ(stored[0], earlier);
    std::map<AnsiString, int> drillsOf;
    for (size_t i = 1; i < stored.size(); ++i) ++drillsOf[stored[i].nick];
    EXPECT_EQ(drillsOf, (std::map<AnsiString, int>{{pupils[0].nick, kRounds}, {pupils[1].nick, kRounds}}));
    for (int t = 0; t < 2; ++t) EXPECT_FALSE(trainers[t]->MessageBoxOpen()) << "trainer " << t;
}

}  // namespace
}  // namespace ui
