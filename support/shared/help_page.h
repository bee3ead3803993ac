// What both programs' help pages share: the framed black page in the middle
// of the screen, and the foot of the page with the build stamp, taken from
// the program file's own time, and the two icons.
#pragma once

#include <string>

// What the message bar says while a help page is open, and after it closed.
constexpr const char* kHelpOpenMessage = "Precitaj si Help a stlac klavesu...";
constexpr const char* kHelpClosedMessage = "Help docitany'...";

// The stamp line of the program file's last modification: "  " + weekday
// name + " - " + day + "." + month + "." + year + "  " + hour + ":" + minute
// + ":" + second, minute and second in two digits, the rest without leading
// zeros or spaces, e.g. "  Sobota - 3.5.1997  14:05:06". The file is looked
// up in the current directory whatever its attributes; when there is none
// the program ends through FatalError with "chyba pri " + the file's name.
std::string BuildStampLine(const std::string& programFileName);

// The page: a black box framed in white from x 309 to 713 and y 98 to 669,
// inside it a thick black frame and within that a thick frame in colour 253
// (in the 1024 x 768 mode).
void DrawHelpFrame();

// "Naposledy kompilovane:" and the stamp line under it at x 341, y 640 and
// 650, in the current colour and text style; then icon A at (441, 540) and
// icon B at (521, 540) from the program's two icon files (in the 1024 x 768
// mode).
void DrawHelpFoot(const std::string& stampLine, const std::string& iconFileA, const std::string& iconFileB);
