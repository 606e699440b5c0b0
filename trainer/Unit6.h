// The new-user window.
#pragma once

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm6 : public TForm {
public:
    TForm6();

    TStaticText* StaticText1;
    TEdit* Edit1;
    TStaticText* StaticText3;
    TEdit* Edit3;
    TStaticText* StaticText4;
    TEdit* Edit4;
    TStaticText* StaticText2;
    TEdit* Edit2;
    TButton* Button1;

    void Button1Click(TObject* sender);

private:
    // The first failing check's message, or the empty text when all pass.
    AnsiString RefusalOf(const AnsiString& nick, const AnsiString& fullName) const;
};

extern TForm6* Form6;
