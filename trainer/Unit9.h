// The administrator's service window: one user's statistics, deletion and
// password reset; the summary table, the desktop shortcut and the reset of
// the records table.
#pragma once

#include "trainer/RecordTypes.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm9 : public TForm {
public:
    TForm9();

    TButton* Button4;  // shows the summary table of every user
    TButton* Button3;  // puts a shortcut to the trainer on the desktop
    TButton* Button6;  // resets the records table of the current range

    // One user: chosen in the box, then one of the three buttons.
    TGroupBox* GroupBox1;      // frame "Отдельный пользователь"
    TStaticText* StaticText1;  // label "Выберите пользователя"
    TComboBox* ComboBox1;      // the user chosen, listed as "nick (full name)"
    TButton* Button1;          // shows the user's statistics
    TButton* Button5;          // deletes the user's profile
    TButton* Button2;          // empties the user's password

    void Button1Click(TObject* sender);
    void Button5Click(TObject* sender);
    void Button2Click(TObject* sender);
    void Button4Click(TObject* sender);
    void Button6Click(TObject* sender);
    void Button3Click(TObject* sender);
};

extern TForm9* Form9;

// The record buffer of the service and summary windows.
extern UserProfile ServiceProfile;
// The caption of the service window's questions.
extern const char QuestionCaption[];

// Reads the nick's profile into ServiceProfile; "Error 12 :" + nick when it cannot be
// opened, a message of its own when it is damaged.
bool ReadServiceProfile(const AnsiString& nick);
// Stores ServiceProfile as the nick's profile; "Error 14" or "Error 15" when that fails.
bool WriteServiceProfile(const AnsiString& nick);
// Lists every user as "nick (full name)".
void FillUserCombo();
// The nick that ComboBox1 names, or an empty text after asking the administrator
// to choose (or refusing a text that Windows-1251 cannot hold).
AnsiString SelectedNick();
