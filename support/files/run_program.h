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
// as before; keys typed before it started stay, keys typed while it ran are
// dropped, and the screen is shown anew.
void RunProgram(const std::string& name);

// The command interpreter RunProgram uses: the value of COMSPEC (the variable
// of exactly that name) when it is the absolute path of
// an executable regular file, else /bin/sh. It is never looked up in PATH, so
// no file of the trip's folder can stand in for the interpreter.
std::string CommandInterpreter();
