#include "trainer/Unit11.h"

#include <algorithm>
#include <vector>

#include "trainer/Unit1.h"
#include "util/mystr.h"
#include "vcl/classes.h"
#include "vcl/files.h"

TForm11* Form11 = nullptr;

TForm11::TForm11() : TForm("Form11", "Таблица рекордов", {0, 0, 870, 460}, TBorderStyle::Dialog) {
    StringGrid1  = new TStringGrid(this, "StringGrid1", {8, 8, 848, 306}, {64, 69, 247, 96, 96, 135, 112}, 2);
    StaticText1  = new TStaticText(this, "StaticText1", {8, 330, 200, 16}, "Time - время затраченное ");
    StaticText2  = new TStaticText(this, "StaticText2", {8, 346, 200, 16}, "на один пример ");
    StaticText3  = new TStaticText(this, "StaticText3", {8, 372, 200, 16}, "Кол-во - Количество");
    StaticText4  = new TStaticText(this, "StaticText4", {8, 388, 200, 16}, "набранных очков");
    GroupBox1    = new TGroupBox(this, "GroupBox1", {250, 322, 330, 84}, "Сортировка");
    RadioButton1 = new TRadioButton(GroupBox1, "RadioButton1", {16, 24, 140, 20}, "по времени");
    RadioButton2 = new TRadioButton(GroupBox1, "RadioButton2", {16, 52, 140, 20}, "По дате");
    RadioButton3 = new TRadioButton(GroupBox1, "RadioButton3", {176, 24, 140, 20}, "По NikName");
    RadioButton4 = new TRadioButton(GroupBox1, "RadioButton4", {176, 52, 140, 20}, "По фамилии");
    Button1      = new TButton(this, "Button1", {756, 368, 100, 32}, "OK");

    RadioButton1->SetChecked(true);
    RadioButton1->OnClick = [this](TObject* s) { RadioButton1Click(s); };
    RadioButton2->OnClick = [this](TObject* s) { RadioButton2Click(s); };
    RadioButton3->OnClick = [this](TObject* s) { RadioButton3Click(s); };
    RadioButton4->OnClick = [this](TObject* s) { RadioButton4Click(s); };
    Button1->OnClick      = [this](TObject* s) { Button1Click(s); };
    OnCreate              = [this](TObject* s) { FormCreate(s); };
}

void TForm11::FormCreate(TObject*) {
    const char* headers[] = {"N", "NikName", "ФИО", "Time", "кол-во", "Дата", "Ошибок"};
    int col               = 0;
    for (const char* header : headers) StringGrid1->SetCell(col++, 0, header);
}

void TForm11::RadioButton1Click(TObject*) { FillRecordsTable(); }
void TForm11::RadioButton2Click(TObject*) { FillRecordsTable(); }
void TForm11::RadioButton3Click(TObject*) { FillRecordsTable(); }
void TForm11::RadioButton4Click(TObject*) { FillRecordsTable(); }

void TForm11::Button1Click(TObject*) { Hide(); }

namespace {

constexpr int kColumns = 7;

// Nick, full name, time per point, score, end time and errors, joined by "|".
AnsiString WorkLine(const RecordsEntry& entry) {
    return entry.Nick.Get() + "|" + entry.FullName.Get() + "|" + IntToStr(entry.TimePerPoint) + "|" +
           IntToStr(entry.Score) + "|" + entry.EndTime.Get() + "|" + IntToStr(entry.Errors);
}

// One work line per whole entry of the table, in file order; I/O errors are raised.
std::vector<AnsiString> ReadWorkLines(const AnsiString& table) {
    std::vector<AnsiString> lines;
    ForEachWholeRecord<RecordsEntry>(table, [&](const RecordsEntry& entry) { lines.push_back(WorkLine(entry)); });
    return lines;
}

std::vector<AnsiString> FieldOfEach(const std::vector<AnsiString>& lines, int field) {
    std::vector<AnsiString> fields;
    fields.reserve(lines.size());
    for (const AnsiString& line : lines) fields.push_back(PipeField(field, line));
    return fields;
}

// The time per point of each line, left-padded with "0" to one common width.
std::vector<AnsiString> PaddedTimes(const std::vector<AnsiString>& lines) {
    std::vector<AnsiString> times = FieldOfEach(lines, 3);
    size_t width                  = 0;
    for (const AnsiString& time : times) width = std::max(width, time.size());
    for (AnsiString& time : times) time.insert(0, width - time.size(), '0');
    return times;
}

// The places of the names' keys, name + "|" + place, in ascending order of the keys.
std::vector<size_t> SortedPlaces(const std::vector<AnsiString>& names) {
    std::vector<AnsiString> keys;
    keys.reserve(names.size());
    for (size_t place = 0; place < names.size(); ++place) keys.push_back(names[place] + "|" + IntToStr(place));
    return SortedListOrder(keys);
}

// The places of the lines in row order: the file's order by date, else the sorted
// keys of the checked order; none when no order is checked.
std::vector<size_t> RowPlaces(const std::vector<AnsiString>& lines) {
    if (Form11->RadioButton2->Checked()) {
        std::vector<size_t> places(lines.size());
        for (size_t place = 0; place < places.size(); ++place) places[place] = place;
        return places;
    }
    if (Form11->RadioButton1->Checked()) return SortedPlaces(PaddedTimes(lines));
    if (Form11->RadioButton3->Checked()) return SortedPlaces(FieldOfEach(lines, 1));
    if (Form11->RadioButton4->Checked()) return SortedPlaces(FieldOfEach(lines, 2));
    return {};
}

// Sizes the grid once for all rows; keeps its single empty data row when there are none.
void FillRows(TStringGrid* grid, const std::vector<AnsiString>& lines, const std::vector<size_t>& places) {
    if (places.empty()) return;
    grid->SetRowCount(static_cast<int>(places.size()) + 1);
    int row = 1;
    for (size_t place : places) {
        grid->SetCell(0, row, IntToStr(row));
        for (int col = 1; col < kColumns; ++col) grid->SetCell(col, row, PipeField(col, lines[place]));
        ++row;
    }
}

}  // namespace

void FillRecordsTable() {
    Form11->SetCaption("Таблица рекордов в интервале (0-" + RangeText + ")");
    TStringGrid* grid = Form11->StringGrid1;
    // The scroll bar and the picture follow once, even when the read fails.
    const TGridUpdate update(grid);
    grid->SetRowCount(2);
    for (int col = 0; col < kColumns; ++col) grid->SetCell(col, 1, "");
    const AnsiString table = RecordsFile();
    if (!FileExists(table)) return;
    const std::vector<AnsiString> lines = ReadWorkLines(table);
    FillRows(grid, lines, RowPlaces(lines));
    grid->SetRow(1);
    grid->SetCol(1);
}
