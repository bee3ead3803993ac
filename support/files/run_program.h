// Running a background picture program: the child paints the shared screen
// and exits while the program waits.
#pragma once

#include <string>

// Runs the program file `name` of the current directory with the argument
// "/N" through the command interpreter (COMSPEC, its name matched without
// regard to case, else /bin/sh) and waits for it. The name reaches the
// interpreter as a positional parameter of `-c './"$0" /N'`, so no character
// of it is read by the shell: a trip file, which is outside input, can name
// only a file to run, never a command. Names that are not a plain file name
// of the current directory (empty, ".", "..", holding '/' or a NUL byte) run
// nothing. Whether the child started and how it ended is not examined, as
// before; keys typed while it ran are dropped and the screen is shown anew.
void RunProgram(const std::string& name);

// The command interpreter RunProgram uses: the value of COMSPEC (found without
// regard to the case of the variable's name), or /bin/sh when it is unset or
// empty.
std::string CommandInterpreter();

// Whether RunProgram would run the name: a plain file name of the current
// directory.
bool IsPlainFileName(const std::string& name);
