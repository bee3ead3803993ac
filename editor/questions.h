// The end of the editor's yes-or-no questions (replace a file, start anew):
// the answers they offer (AskYesNo).
#pragma once

inline constexpr char kYesNoChoices[] = "ANO-[A,Y,ENTER]      Nie-[N,ESC]";
