// Before anything is drawn: does the folder hold the player's files the
// replay draws with? Its palette; with the panel, its icons.
#pragma once

#include <string>

// False with one line naming what is missing or too short.
bool CheckPlayerFiles(bool panel, std::string* whyNot);
