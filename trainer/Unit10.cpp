/*
 * Fills the summary window's grid, one row per nick from UserNicks. FillSummaryTable loads each
 * profile into the shared ServiceProfile, and FillSummaryRow turns it into text before the next
 * one is loaded. It works on Form10, so that window must exist first.
 */
#include "trainer/Unit10.h"

#include "trainer/Unit1Profile.h"
#include "trainer/Unit8.h"
#include "trainer/Unit9.h"

TForm10* Form10 = nullptr;

namespace {

constexpr int kColumns = 5;

// The nick and, when the profile was read, its full name and totals.
void FillSummaryRow(int row, const AnsiString& nick, bool profileRead) {
    TStringGrid* grid                = Form10->StringGrid1;
    // Holds the profile read last. After a failed read it is not used: the row shows the nick and
    // four blanks, which also overwrite older cell text.
    const UserProfile& profile       = ServiceProfile;
    const AnsiString cells[kColumns] = {
        nick,
        profileRead ? profile.FullName.Get() : "",
        profileRead ? IntToStr(profile.TotalScore) : "",
        profileRead ? DurationText(profile.TotalSeconds) : "",
        profileRead ? SpeedText(profile.TotalScore, profile.TotalSeconds) : "",
    };
    for (int col = 0; col < kColumns; ++col) grid->SetCell(col, row, cells[col]);
}

}  // namespace

TForm10::TForm10() : TForm("Form10", "Сводная таблица результатов", {0, 0, 690, 360}, TBorderStyle::Dialog) {
    StringGrid1 = new TStringGrid(this, "StringGrid1", {8, 8, 660, 310}, {64, 260, 90, 103, 114}, 2);
    OnCreate    = [this](TObject* sender) { FormCreate(sender); };
}

void TForm10::FormCreate(TObject*) {
    const char* headers[kColumns] = {"НИК", "ФИО", "Всего очков", "Всего времени", "Время"};
    for (int col = 0; col < kColumns; ++col) StringGrid1->SetCell(col, 0, headers[col]);
}

void FillSummaryTable() {
    TStringGrid* grid = Form10->StringGrid1;
    TGridUpdate update(grid);
    grid->SetRowCount(2);
    for (const AnsiString& nick : UserNicks()) {
        FillSummaryRow(grid->RowCount() - 1, nick, ReadServiceProfile(nick));
        grid->SetRowCount(grid->RowCount() + 1);
    }
    // Each pass leaves a spare row for the next nick, and the last one is dropped here: three
    // users take the count from 2 to 5 and back to 4.
    grid->SetRowCount(grid->RowCount() - 1);
}
