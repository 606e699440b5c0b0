// The records table window.
#pragma once

#include "vcl/forms.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

class TForm11 : public TForm {
public:
    TForm11();

    TStringGrid* StringGrid1;  // header row, then one row per entry in the chosen order

    // The legend of two columns, under the grid.
    TStaticText* StaticText1;  // "Time", first line: time spent
    TStaticText* StaticText2;  // "Time", second line: per example
    TStaticText* StaticText3;  // "кол-во", first line: the number
    TStaticText* StaticText4;  // "кол-во", second line: of points scored

    // The sort order, exactly one checked.
    TGroupBox* GroupBox1;        // frame "Сортировка"
    TRadioButton* RadioButton1;  // by time per point
    TRadioButton* RadioButton2;  // by date: the order the entries were added
    TRadioButton* RadioButton3;  // by nick
    TRadioButton* RadioButton4;  // by full name

    TButton* Button1;  // "OK": hides the window

    void FormCreate(TObject* sender);
    void RadioButton1Click(TObject* sender);
    void RadioButton2Click(TObject* sender);
    void RadioButton3Click(TObject* sender);
    void RadioButton4Click(TObject* sender);
    void Button1Click(TObject* sender);
};

extern TForm11* Form11;

// Reads the current range's records table into Form11 in the order of the
// checked radio button; does not show the window.
void FillRecordsTable();
