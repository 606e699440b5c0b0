// The summary table: one row per user.
#pragma once

#include "vcl/forms.h"
#include "vcl/grids.h"

class TForm10 : public TForm {
public:
    TForm10();

    TStringGrid* StringGrid1;  // header row, then one row per user

    void FormCreate(TObject* sender);
};

extern TForm10* Form10;

// One row per profile file of the user folder, in the order of the listing:
// nick, full name, total score, total time and points per minute.
void FillSummaryTable();
