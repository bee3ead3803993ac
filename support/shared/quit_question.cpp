#include "support/shared/quit_question.h"

#include <string>
#include <string_view>

#include "support/shared/message_bar.h"
#include "support/shared/yes_no.h"

namespace {

// Written whole, as the user reads it; its answers are the questions' own.
constexpr std::string_view kQuitQuestion =
    "Ukoncit program?  /inak od posledneho zapisu si neurobil zmeny/   ANO-[A,Y,ENTER]      Nie-[N,ESC]";
static_assert(kQuitQuestion.ends_with(kYesNoChoices));

}  // namespace

bool ConfirmQuit() {
  ShowMessage(std::string(kQuitQuestion));
  if (AskYesNo()) {
    ShowMessage("Bye - Bye");
    return true;
  }
  ShowMessage("No vydis, pokracuj pekne dalej! - ROME WAS NOT BUILT IN ONE DAY!");
  return false;
}
