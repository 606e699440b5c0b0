// The new-user window.
#pragma once

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm6 : public TForm {
public:
    TForm6();

    TStaticText* StaticText1;  // label "Ник"
    TEdit* Edit1;              // the new user's nick
    TStaticText* StaticText3;  // label "Пароль"
    TEdit* Edit3;              // the password, shown as "*"
    TStaticText* StaticText4;  // label "Повтор пароля"
    TEdit* Edit4;              // the password again, shown as "*"
    TStaticText* StaticText2;  // label "ФИО"
    TEdit* Edit2;              // the full name
    TButton* Button1;          // "Создать пользователя": writes the new user's profile

    void Button1Click(TObject* sender);

private:
    // The first failing check's message, or the empty text when all pass.
    AnsiString RefusalOf(const AnsiString& nick, const AnsiString& fullName) const;
};

extern TForm6* Form6;
