// The drill: its start, the examples, the answers with their scoring,
// the correction of a wrong answer, the pause, the clock and the sounds.
#include <windows.h>

#include "trainer/Unit1.h"
#include "trainer/Unit11.h"
#include "trainer/Unit2.h"
#include "util/mystr.h"
#include "util/mysys.h"
#include "vcl/dialogs.h"
#include "vcl/files.h"

namespace {

// True while RunDrill is on the stack, the records display at its end included. RefusedDuringDrill
// reads it, because other windows still get input while the drill waits.
bool drillRunning = false;
// Set once the example on show has been judged right or corrected, until the
// next example stands: input arriving meanwhile is not judged against it.
bool exampleDone = false;

// The two font sizes between which Timer2Timer switches the hint to make it blink.
constexpr int kHintSmall = 8;
constexpr int kHintLarge = 10;

// Marks the drill under way for as long as it runs, also when an error ends it.
struct DrillScope {
    DrillScope() { drillRunning = true; }
    ~DrillScope() { drillRunning = false; }
};

// Lists Button10 and Edit1 too, which lie outside GroupBox1 and would not follow the frame's
// state.
void EnableAnswerControls(bool enabled) {
    for (TControl* control : std::initializer_list<TControl*>{
             Form1->Button1, Form1->Button2, Form1->Button3, Form1->Button4, Form1->Button5, Form1->Button6,
             Form1->Button7, Form1->Button8, Form1->Button9, Form1->Button13, Form1->Button14, Form1->Button11,
             Form1->Button12, Form1->Button10, Form1->Edit1})
        control->SetEnabled(enabled);
}

// Blocks login, settings and a second drill from the menu bar; N3 and N5 stay usable. Windows
// opened earlier are not closed, which leaves their logins to RefusedDuringDrill.
void EnableTopMenus(bool enabled) {
    Form1->N1->SetEnabled(enabled);
    Form1->N2->SetEnabled(enabled);
    Form1->N4->SetEnabled(enabled);
}

AnsiString ExampleText() { return IntToStr(Operand1) + (IsAddition ? "+" : "-") + IntToStr(Operand2); }

// Runs a nested message loop inside N7Click. Clicks, keys and timers are handled in
// ProcessMessages, and there ScoreRightAnswer or AcceptCorrection sets AnswerAccepted.
// PresentExample must have cleared the flag first, or the wait would end at once.
void WaitForAcceptedAnswer() {
    Application->ProcessMessages();
    while (!AnswerAccepted) {
        Application->WaitForMessages(100);
        Application->ProcessMessages();
    }
}

// Needs the final DrillSeconds and DrillScore, before ResetAfterDrill zeroes the score. The score
// is at least the goal and the goal at least 1, so there is a point to take the time over.
void FillNewRecordsEntry() {
    NewRecordsEntry.TimePerPoint = TimePerPoint(DrillSeconds, DrillScore);
    NewRecordsEntry.Nick.Set(CurrentNick);
    NewRecordsEntry.FullName.Set(Form1->StaticText13->Caption());
    NewRecordsEntry.Score = DrillScore;
    NewRecordsEntry.EndTime.Set(EndTimeText(LocalTimeNow()));
    NewRecordsEntry.Errors = DrillErrors;
}

void StoreFinishedDrill() {
    // The clock stops first: a message box below still handles timer ticks, and the profile would
    // then get more seconds than the records entry.
    Form1->Timer1->SetEnabled(false);
    DrillFinished = true;
    FillNewRecordsEntry();
    // A table that cannot be written is told; the drill still counts.
    try {
        AppendRecordsEntry(NewRecordsEntry);
    } catch (const ERecordsTableError& error) {
        ShowMessage(error.Message());
    }
    // A finished drill enters the totals here, in one step; a drill ended from the pause box is
    // added in ShowPauseDialog instead.
    CurrentProfile.TotalScore += DrillScore;
    CurrentProfile.TotalSeconds += DrillSeconds;
    SaveCurrentProfile();
}

// The first row, in display order, that shows the new entry in columns 1 to 5.
void SelectNewEntry() {
    TStringGrid* grid         = Form11->StringGrid1;
    const AnsiString fields[] = {NewRecordsEntry.Nick.Get(), NewRecordsEntry.FullName.Get(),
                                 IntToStr(NewRecordsEntry.TimePerPoint), IntToStr(NewRecordsEntry.Score),
                                 NewRecordsEntry.EndTime.Get()};
    // The row depends on the checked sort order, so the entry is searched by its text. Column 0 is
    // only the row number and is skipped. With no match, as when the entry could not be appended,
    // the selection stays where FillRecordsTable left it.
    for (int row = 1; row < grid->RowCount(); ++row) {
        bool same = true;
        for (int column = 1; column <= 5 && same; ++column) same = grid->Cell(column, row) == fields[column - 1];
        if (same) {
            grid->SetRow(row);
            grid->SetCol(1);
            return;
        }
    }
}

// The table is filled before the search, since SelectNewEntry compares grid cells. Input handled
// meanwhile scores nothing, because exampleDone is still set from the last example.
void ShowRecordsOfTheDrill() {
    FillRecordsTable();
    Form11->Show();
    Form11->StringGrid1->SetFocus();
    Application->ProcessMessages();
    SelectNewEntry();
    Application->ProcessMessages();
}

void ResetAfterDrill() {
    Form1->StaticText1->SetCaption("?");
    Form1->StaticText4->SetCaption("0");
    Form1->Edit1->SetText("");
    // Must come before DrillScore is zeroed, or the final score would show as 0. The error count
    // and the clock are left standing for the pupil to read.
    Form1->StaticText8->SetCaption(IntToStr(DrillScore));
    EnableTopMenus(true);
    DrillScore = 0;
    EnableAnswerControls(false);
}

// The goal typed in the input box, or nothing after the refusal's message.
bool AskForGoal(int32_t& goal) {
    AnsiString typed = InputBox("Введите число", "Введите до скольки очков мы с вами работаем", "");
    if (!ParseInteger(typed, goal)) {
        ShowMessage("Непонятное число наверное вы написали римскими цифрами , я такие числа не понимаю");
        return false;
    }
    if (goal < 0) {
        ShowMessage("Вы что полный двоечник?");
        return false;
    }
    // Zero ends the program instead of returning, so a goal handed back is at least 1.
    if (goal == 0) {
        ShowMessage("Ну тогда досвидания!");
        HaltProgram();
    }
    return true;
}

// The answer that completes the streak earns BonusPoints in place of the single point. With
// BonusStreak 3 and BonusPoints 5, three right answers in a row give 1 + 1 + 5 = 7, and the count
// starts again.
void ScoreRightAnswer() {
    WrongStreak = 0;
    ++RightStreak;
    if (RightStreak < BonusStreak) {
        DrillScore += 1;
        Form1->StaticText8->SetCaption("+1");
    } else {
        PlayDrillSound("BONUS");
        RightStreak = 0;
        DrillScore += BonusPoints;
        Form1->StaticText8->SetCaption(AnsiString("+") + IntToStr(BonusPoints));
    }
    Form1->Edit1->SetText("");
    Form1->StaticText4->SetCaption(IntToStr(DrillScore));
    FocusAnswer();
    // Set before the messages are handled: a second Enter waiting in the queue would otherwise be
    // judged against the same example.
    exampleDone = true;
    Application->ProcessMessages();
    // The answer is already scored here, so its points are included if the pupil leaves from the
    // pause box.
    if (PauseRequested) ShowPauseDialog();
    AnswerAccepted = true;
}

// Mirrors the bonus: with PenaltyStreak 3 and PenaltyPoints 5, three wrong answers in a row cost 1
// + 1 + 5 = 7, and the score may fall below zero. AnswerAccepted stays false, so the same example
// remains until Edit1Change sees the right result.
void ScoreWrongAnswer() {
    RightStreak = 0;
    ++WrongStreak;
    ++DrillErrors;
    if (WrongStreak < PenaltyStreak) {
        PlayDrillSound("ERROR");
        DrillScore -= 1;
        Form1->StaticText8->SetCaption("-1");
    } else {
        WrongStreak = 0;
        PlayDrillSound("-BONUS");
        DrillScore -= PenaltyPoints;
        Form1->StaticText8->SetCaption(AnsiString("-") + IntToStr(PenaltyPoints));
    }
    // Emptied while MustCorrect is still false, so Edit1Change does not take this change for a
    // correction.
    Form1->Edit1->SetText("");
    Form1->StaticText4->SetCaption(IntToStr(DrillScore));
    Form1->StaticText16->SetCaption("Введите правильный ответ");
    Form1->StaticText6->SetCaption(IntToStr(DrillErrors));
    MustCorrect = true;
    FocusAnswer();
    Form1->Timer2->SetEnabled(true);
}

// Replaces the answer box's text by its trimmed form, when that differs.
void TrimAnswerBox() {
    AnsiString text    = Form1->Edit1->Text();
    AnsiString trimmed = TrimText(text);
    // Writing only a differing text keeps Edit1Change, which calls this, from setting off itself
    // again and again.
    if (trimmed != text) Form1->Edit1->SetText(trimmed);
}

bool IsExpectedResult(const AnsiString& text) {
    int32_t value;
    return ParseInteger(text, value) && value == ExpectedResult();
}

// Ends the correction without any points. WrongStreak is kept, so a wrong answer to the next
// example continues the streak.
void AcceptCorrection() {
    Form1->Edit1->SetText("");
    MustCorrect = false;
    Form1->Timer2->SetEnabled(false);
    Form1->StaticText16->SetCaption("");
    exampleDone = true;
    if (PauseRequested) {
        ShowPauseDialog();
        AnswerAccepted = true;
    } else {
        AnswerAccepted = true;
        Application->ProcessMessages();
    }
}

}  // namespace

bool RefusedDuringDrill() {
    if (!drillRunning) return false;
    ShowMessage("Сначала закончите тренировку");
    return true;
}

int32_t ExpectedResult() {
    // Unsigned arithmetic wraps where signed overflow would be undefined behaviour. For operands
    // 12 and 7 the result is 19 or 5.
    uint32_t left = static_cast<uint32_t>(Operand1), right = static_cast<uint32_t>(Operand2);
    return static_cast<int32_t>(IsAddition ? left + right : left - right);
}

void TForm1::BindDrillHandlers() {
    N7->OnClick     = [this](TObject* sender) { N7Click(sender); };
    Timer1->OnTimer = [this](TObject* sender) { Timer1Timer(sender); };
    Timer2->OnTimer = [this](TObject* sender) { Timer2Timer(sender); };
    // All ten digits share one handler that reads the caption of its sender.
    for (TButton* digit : {Button1, Button2, Button3, Button4, Button5, Button6, Button7, Button8, Button9, Button13})
        digit->OnClick = [this](TObject* sender) { DigitButtonClick(sender); };
    Button12->OnClick = [this](TObject* sender) { Button12Click(sender); };
    Button14->OnClick = [this](TObject* sender) { Button14Click(sender); };
    Button11->OnClick = [this](TObject* sender) { Button11Click(sender); };
    Button10->OnClick = [this](TObject* sender) { Button10Click(sender); };
    Edit1->OnKeyPress = [this](TObject* sender, char& key) { Edit1KeyPress(sender, key); };
    Edit1->OnChange   = [this](TObject* sender) { Edit1Change(sender); };
}

// Refuses ADM and an empty login, asks for the goal, resets the counters and then stays in
// RunDrill until the drill is over. The handler does not return before that.
void TForm1::N7Click(TObject*) {
    if (AdminLoggedIn()) {
        ShowMessage("ADM - администратор,Зайдите с другим пользователем");
        return;
    }
    if (RefusedWithoutLogin()) return;
    DrillSeconds = 0;
    int32_t goal;
    if (!AskForGoal(goal)) return;
    EnableAnswerControls(true);
    ShowMessage("Приготовились!   Удачи!");
    DrillErrors = 0;
    StaticText6->SetCaption("");
    DrillGoal   = goal;
    RightStreak = 0;
    WrongStreak = 0;
    // Started only after the message box is closed, so the time spent reading it is not counted.
    Timer1->SetEnabled(true);
    AnswerAccepted = false;
    RunDrill();
}

// Call it after NewExample, whose operands it shows. The flags are cleared last, so input is
// judged again only once the new example stands.
void PresentExample() {
    Form1->StaticText1->SetCaption(ExampleText());
    AnswerAccepted = false;
    exampleDone    = false;
}

void NewExample() {
    Operand1   = Random(RangeBound);
    IsAddition = Random(2) == 0;
    Operand2   = Random(RangeBound);
    // A subtraction redraws Operand2 until the result is not negative: 7 - 12 is drawn again, 7 -
    // 5 stays. Zero can always come up, so the loop ends even for Operand1 0.
    if (!IsAddition)
        while (Operand2 > Operand1) Operand2 = Random(RangeBound);
    FocusAnswer();
}

// Brings the main window back to idle when the drill's end is left, also by an error.
struct IdleAfterDrill {
    ~IdleAfterDrill() { ResetAfterDrill(); }
};

void RunDrill() {
    DrillScope scope;
    DrillScore    = 0;
    DrillFinished = false;
    EnableTopMenus(false);
    Form1->GroupBox1->SetEnabled(true);
    do {
        NewExample();
        PresentExample();
        WaitForAcceptedAnswer();
        // The goal is compared only between examples; a score above it also ends the drill.
        if (DrillScore >= DrillGoal) StoreFinishedDrill();
    } while (!DrillFinished);
    // Declared after scope and so destroyed before it: the window is idle again before
    // drillRunning becomes false.
    const IdleAfterDrill idle;
    ShowRecordsOfTheDrill();
    PlayDrillSound("THEEND");
}

void TForm1::Timer1Timer(TObject*) {
    // Time is the number of ticks, so a pause, during which Timer1 is off, does not count.
    ++DrillSeconds;
    StaticText11->SetCaption(DurationText(DrillSeconds));
}

void PrepareDrillSound() {
    StartSoundDeviceProbe();
    Form2->MediaPlayer1->Prepare();
}

// The player runs these steps on a thread of its own: the answer that asked for
// the sound never waits for it, and a sound that cannot play is skipped without
// a message. Closing the sound before releases its file.
void PlayDrillSound(const AnsiString& name) {
    if (SoundMuted()) return;
    // "BONUS" becomes sound\BONUS.wav under ProgramFolder.
    AnsiString path = ProgramFolder + "sound\\" + name + ".wav";
    if (!FileExists(path)) return;
    TMediaPlayer* player = Form2->MediaPlayer1;
    player->Close();
    player->FileName = path;
    player->Open();
    player->Notify = true;
    player->Play();
}

// The main window comes to the front with it: a window left over it would hide the example.
void FocusAnswer() {
    Form1->BringToFront();
    Form1->Edit1->SetFocus();
}

void TForm1::DigitButtonClick(TObject* sender) {
    // The sender is cast unchecked, so bind this handler to a TButton only.
    Edit1->SetText(Edit1->Text() + static_cast<TButton*>(sender)->Caption());
}

void TForm1::Button12Click(TObject*) { Edit1->SetText(""); }

void TForm1::Button14Click(TObject*) {
    AnsiString text = Edit1->Text();
    // On an empty text size() - 1 would wrap round to a huge length, hence the test.
    if (!text.empty()) Edit1->SetText(text.substr(0, text.size() - 1));
}

void TForm1::Edit1KeyPress(TObject* sender, char& key) {
    if (key == '\r') Button11Click(sender);
}

void TForm1::Button11Click(TObject*) {
    // During a correction Enter does nothing, as Edit1Change watches the box by itself.
    if (MustCorrect || exampleDone) return;
    TrimAnswerBox();
    AnsiString answer = Edit1->Text();
    // An empty box is ignored and costs no points.
    if (answer.empty()) return;
    if (IsExpectedResult(answer))
        ScoreRightAnswer();
    else
        ScoreWrongAnswer();
}

// Accepts a correction as soon as the text matches, without Enter: for 12+7 the "1" is not enough
// and "19" is taken at once.
void TForm1::Edit1Change(TObject*) {
    if (!MustCorrect) return;
    TrimAnswerBox();
    if (IsExpectedResult(Edit1->Text())) AcceptCorrection();
}

void TForm1::Timer2Timer(TObject*) {
    if (!MustCorrect) {
        StaticText16->SetCaption("");
        Timer2->SetEnabled(false);
    }
    // The sizes alternate 8, 10, 8; any other size goes to 8 first.
    StaticText16->SetFontSize(StaticText16->FontSize() == kHintSmall ? kHintLarge : kHintSmall);
    Application->ProcessMessages();
}

void TForm1::Button10Click(TObject*) {
    ShowMessage("Решите текущий пример и немного отдохнем");
    // Only a request: the box appears from ScoreRightAnswer or AcceptCorrection, once the current
    // example is solved.
    PauseRequested = true;
}

void ShowPauseDialog() {
    // Cleared first, so one request brings up one box.
    PauseRequested = false;
    Form1->Timer1->SetEnabled(false);
    int answer =
        MessageBoxAnsi(Form1->Handle(), "Нажмите OK для продолжения тренировки или Отмена для  выхода из программы",
                       "ПАУЗА", MB_OKCANCEL | MB_DEFBUTTON1 | MB_ICONWARNING);
    if (answer == IDOK) {
        Form1->Timer1->SetEnabled(true);
    } else if (answer == IDCANCEL) {
        // The program ends below without reaching StoreFinishedDrill, so the totals are added and
        // saved here; no records entry is made.
        CurrentProfile.TotalScore += DrillScore;
        CurrentProfile.TotalSeconds += DrillSeconds;
        SaveCurrentProfile();
        HaltProgram();
    }
}
