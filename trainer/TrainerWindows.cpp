/*
 * Creates the trainer's windows by passing Form1 to Form12 to the application object in number
 * order. TrainerMain calls it after Application->Initialize() and before Application->Run(), so
 * the creation calls are over before the program starts to run its messages.
 */
#include "trainer/TrainerWindows.h"

#include "trainer/Unit1.h"
#include "trainer/Unit10.h"
#include "trainer/Unit11.h"
#include "trainer/Unit12.h"
#include "trainer/Unit2.h"
#include "trainer/Unit3.h"
#include "trainer/Unit4.h"
#include "trainer/Unit5.h"
#include "trainer/Unit6.h"
#include "trainer/Unit7.h"
#include "trainer/Unit8.h"
#include "trainer/Unit9.h"

void CreateTrainerWindows() {
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
    Application->CreateForm(Form4);
    Application->CreateForm(Form5);
    Application->CreateForm(Form6);
    Application->CreateForm(Form7);
    Application->CreateForm(Form8);
    Application->CreateForm(Form9);
    Application->CreateForm(Form10);
    Application->CreateForm(Form11);
    Application->CreateForm(Form12);
}
