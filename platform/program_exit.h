// Every end of a program leaves through one path: EndProgram unwinds to main,
// which closes the window, removes the screen file, writes the program's
// lines to standard output and returns the exit code. Nothing calls exit().
#pragma once

#include <string>

#include "platform/program_end.h"

// The programs' exit code for a fatal stop.
constexpr int kFailureExitCode = 255;

// The fatal stop of both programs: closes the window, writes an empty line,
// "FATAL ERROR: " + message + "  !!!" and another empty line, and ends the
// program with exit code 255. Nothing is saved and nothing is asked.
[[noreturn]] void FatalError(const std::string& message);

// The end of main: closes the graphics (window and screen file), writes the
// lines (as ShownOnTerminal below shows them), and returns the code for main
// to return. TRAK_SHOT=path.png saves the screen as it last stood before it
// is closed.
int FinishProgram(const ProgramExit& exit);

// The whole of a program's main: runs body and returns the exit code. A
// ProgramExit ends as FinishProgram says; a body that returns ends with code
// 0. Any other exception still closes the window and removes the screen
// file, then one line on standard error names the failure ("TRAKO.EXE:
// stopped by an unexpected error: ...") and the code is 255.
int ProgramMain(void (*body)());

// Closes the window and removes the screen file ("closing the graphics mode").
void CloseGraphics();

// Text as it goes to the terminal. Lines carry bytes of files and of typing
// (a trip's background name in a fatal error, a note's text in the exit
// report), in code page 437: each byte from 128 on is written as its
// character in UTF-8, CR and LF as they are, and every other control byte
// (below 32, and 127) as '?', so no text can work the terminal, not even
// through the C1 controls a raw byte 0x9B or "\xc2\x9b" would be.
std::string ShownOnTerminal(const std::string& text);
