// The login window.
#pragma once

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm4 : public TForm {
public:
    TForm4();

    TStaticText* StaticText1;  // label "Ник"
    TComboBox* ComboBox1;      // the nick, typed or chosen from "ADM" and the users found; Enter logs in
    TStaticText* StaticText2;  // label "Пароль"
    TEdit* Edit1;              // the password, shown as "*"; Enter logs in
    TButton* Button1;          // "Войти": logs in

    void FormCreate(TObject* sender);
    void Button1Click(TObject* sender);
    void Edit1KeyPress(TObject* sender, char& key);
    void ComboBox1KeyPress(TObject* sender, char& key);
};

extern TForm4* Form4;
