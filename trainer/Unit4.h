// The login window.
#pragma once

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm4 : public TForm {
public:
    TForm4();

    TStaticText* StaticText1;
    TComboBox* ComboBox1;
    TStaticText* StaticText2;
    TEdit* Edit1;
    TButton* Button1;

    void FormCreate(TObject* sender);
    void Button1Click(TObject* sender);
    void Edit1KeyPress(TObject* sender, char& key);
    void ComboBox1KeyPress(TObject* sender, char& key);
};

extern TForm4* Form4;

// The characters that no nick may hold.
extern const char ForbiddenNickCharacters[];
bool NickHasForbiddenCharacter(const AnsiString& nick);
