// The records table window.
#pragma once

#include "vcl/forms.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

class TForm11 : public TForm {
public:
    TForm11();

    TStringGrid* StringGrid1;
    TStaticText* StaticText1;
    TStaticText* StaticText2;
    TStaticText* StaticText3;
    TStaticText* StaticText4;
    TGroupBox* GroupBox1;
    TRadioButton* RadioButton1;
    TRadioButton* RadioButton2;
    TRadioButton* RadioButton3;
    TRadioButton* RadioButton4;
    TButton* Button1;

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
