/*
 * Builds the closing report as a list of lines from the editor and trip globals and leaves the
 * printing to the caller. Values are read at the moment of the call, so it belongs after the last
 * save.
 */
#include "editor/exit_report.h"

#include "editor/editor_state.h"
#include "support/files/file_helpers.h"
#include "support/files/text_helpers.h"

std::vector<std::string> ExitReport() {
  std::vector<std::string> lines = {
      "",
      editor.versionTitle,
      "",
      "",
      std::string(61, '-'),
      "subor: " + trip.fileName.str() + ", " + SizeText(FileSizeOf(trip.fileName)),
      std::string("subor bol nakoniec ulozeny: ") + (editor.saved ? "ano" : "NIE!"),
      "suradnic (T_cislo): " + std::to_string(trip.segmentCount),
      "poznamok (P_Cislo): " + std::to_string(trip.noteCount),
  };
  // Notes count from 1: notes[0] is never listed, and a noteCount of 0 adds no lines.
  for (int i = 1; i <= trip.noteCount; ++i)
    lines.push_back(std::to_string(i) + ". p. Text: " + trip.notes[i].text.str());
  const TripDate& date = trip.tripDate;
  lines.push_back("pocet Kilometrov (Km): " + std::to_string(trip.distanceKm));
  lines.push_back("Popis suboru [20]: " + trip.description.str());
  lines.push_back("sprievodny Text [200]: " + trip.text.str());
  lines.push_back("Datum konamia vyletu: " + std::to_string(date.day) + "." + PadLeft(std::to_string(date.month), 2) +
                  "." + std::to_string(date.year));
  return lines;
}
