#include "support/shared/quit_question.h"

#include "support/shared/message_bar.h"
#include "support/shared/yes_no.h"

bool ConfirmQuit() {
  ShowMessage("Ukoncit program?  /inak od posledneho zapisu si neurobil zmeny/   ANO-[A,Y,ENTER]      Nie-[N,ESC]");
  if (AskYesNo()) {
    ShowMessage("Bye - Bye");
    return true;
  }
  ShowMessage("No vydis, pokracuj pekne dalej! - ROME WAS NOT BUILT IN ONE DAY!");
  return false;
}
