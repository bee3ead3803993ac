// The one-line message bar under the status line: every prompt and result.
#pragma once

#include <string>

// Replaces the previous message with "--- " + text in colour 250.
void ShowMessage(const std::string& text);
void ClearMessage();
