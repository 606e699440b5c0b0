// The change-password window.
#pragma once

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm7 : public TForm {
public:
    TForm7();

    TStaticText* StaticText1;  // label "Старый пароль"
    TEdit* Edit1;              // the current password, shown as "*"
    TStaticText* StaticText2;  // label "Новый пароль"
    TEdit* Edit2;              // the new password, shown as "*"
    TStaticText* StaticText3;  // label "Повтор нового пароля"
    TEdit* Edit3;              // the new password again, shown as "*"; Enter changes it
    TButton* Button1;          // "Изменить": changes the password of the user logged in

    void Button1Click(TObject* sender);
    void Edit3KeyPress(TObject* sender, char& key);
};

extern TForm7* Form7;

// Empties the old, the new and the repeated password.
void EmptyPasswordBoxes();
