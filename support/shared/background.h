// Painting the background picture: the picture is a program of its own.
#pragma once

#include <string>

// Runs the background program with its argument "/N"; it paints the whole
// screen. Then the bottom-right corner box is blacked out.
void RunBackground(const std::string& backgroundName);
