// Running a background picture program: the child paints the shared screen
// and exits while the program waits.
#pragma once

#include <string>

// Runs the background program `name` of the current directory with the
// argument "/N" through the command interpreter (CommandInterpreter below)
// and waits for it. The name reaches the interpreter as a positional
// parameter of `-c 'exec ./"$0" /N'`, so no character of it is read by the shell:
// a trip file, which is outside input, can name only a file to run, never a
// command. A name that is not a background program here (IsBackgroundProgram)
// runs nothing. Whether the child started and how it ended is not examined,
// as before; keys typed while it ran are dropped and the screen is shown anew.
void RunProgram(const std::string& name);

// The command interpreter RunProgram uses: the value of COMSPEC (found without
// regard to the case of the variable's name) when it is the absolute path of
// an executable regular file, else /bin/sh. It is never looked up in PATH, so
// no file of the trip's folder can stand in for the interpreter.
std::string CommandInterpreter();

// Whether the name is a plain file name of the current directory: not empty,
// ".", "..", and without '/' or a NUL byte.
bool IsPlainFileName(const std::string& name);

// Whether the name is a background program here: a plain file name of a
// regular file in the current directory (links followed) whose third byte is
// 255. The trip reader takes any other name for a missing program, and
// RunProgram runs only these.
bool IsBackgroundProgram(const std::string& name);
