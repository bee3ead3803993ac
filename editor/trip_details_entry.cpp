#include "editor/trip_details_entry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "editor/editor_state.h"
#include "editor/number_entry.h"
#include "editor/text_fields.h"
#include "editor/trip_details.h"
#include "support/shared/message_bar.h"

namespace {

constexpr uint8_t kFieldColour = 253;
constexpr const char kCancelled[] = "ESC - prerusenie";

// The largest distance the trip holds (an unsigned 16-bit field).
constexpr int32_t kMaxDistanceKm = 65535;

// Reads a text field and tells whether the user cancelled it.
bool Cancelled(const std::string& typed) {
  if (typed != kEditLineCancel) return false;
  ShowMessage(kCancelled);
  return true;
}

// One part of the date: its prompt, its range and its messages.
struct DateStep {
  const char* prompt;
  int32_t low;
  int32_t high;
  const char* errorPrefix;
  const char* successPrefix;
  uint16_t TripDate::*part;
};

const DateStep kDateSteps[] = {
    {"Napis den [1..31], len cislice ENTER - koniec,   ESC - zrusit", 1, 31,
     "CHYBA - je treba vlozit len cislice [1..31] a nie ", "OK - vlozeny den: ", &TripDate::day},
    {"Napis mesiac [1..12], len cislice ENTER - koniec,   ESC - zrusit", 1, 12,
     "CHYBA - je treba vlozit len cislice [1..12] a nie ", "OK - vlozeny mesiac: ", &TripDate::month},
    {"Napis rok [1980..2200], len cislice ENTER - koniec,   ESC - zrusit", 1980, 2200,
     "CHYBA - je treba vlozit len cislice [1980..2200] a nie ", "OK - vlozeny rok: ", &TripDate::year},
};

// A number within its range, judged by the whole number typed: one typed
// beyond 16 bits is refused, never taken for its low 16 bits.
bool NumberInRange(const std::string& typed, int32_t low, int32_t high, int32_t* value) {
  const std::optional<int32_t> number = ConvertWholeNumber(typed);
  if (!number || *number < low || *number > high) return false;
  *value = *number;
  return true;
}

void EnterDatePart(const DateStep& step) {
  ShowMessage(step.prompt);
  for (;;) {
    DrawTripDetails();
    uint16_t& part = trip.tripDate.*step.part;
    const std::string typed = EditLine(810, 30, kFieldColour, std::to_string(part));
    if (Cancelled(typed)) return;
    int32_t value = 0;
    if (NumberInRange(typed, step.low, step.high, &value)) {
      part = static_cast<uint16_t>(value);
      ShowMessage(step.successPrefix + typed);
      editor.saved = false;
      return;
    }
    ShowMessage(step.errorPrefix + typed);
  }
}

// A text detail edited in the field at (x, y) under the prompt: unless the
// user cancels, it is stored (cut to what it holds) and the message says
// what was typed.
template <std::size_t Capacity>
void EnterTextDetail(const std::string& prompt, int16_t x, int16_t y, ShortText<Capacity>& detail,
                     const std::string& storedPrefix) {
  ShowMessage(prompt);
  const std::string typed = EditLine(x, y, kFieldColour, detail);
  if (!Cancelled(typed)) {
    detail = typed;
    ShowMessage(storedPrefix + typed);
    editor.saved = false;
  }
  DrawTripDetails();
}

}  // namespace

void EnterDistance() {
  ShowMessage("Napis pocet kilometrov, len cislice ENTER - koniec,   ESC - zrusit");
  const std::string typed = EditLine(226, 30, kFieldColour, std::to_string(trip.distanceKm));
  if (!Cancelled(typed)) {
    int32_t value = 0;
    if (NumberInRange(typed, 0, kMaxDistanceKm, &value)) {
      trip.distanceKm = static_cast<uint16_t>(value);
      ShowMessage("OK - vlozene kilometre: " + typed);
      editor.saved = false;
    } else {
      ShowMessage("CHYBA - bolo treba vlozit len cislice a nie " + typed);
    }
  }
  DrawTripDetails();
}

void EnterDescription() {
  const std::string& name = trip.fileName;
  EnterTextDetail("Napis popis obsahu suboru " + name +
                      ". Maximalne ale iba 20 znakov, ostatne budu odseknute,    ENTER - koniec,   ESC - zrusit",
                  386, 40, trip.description, "OK - vlozeny popis obsahu suboru " + name + ": ");
}

void EnterTripText() {
  const std::string& name = trip.fileName;
  EnterTextDetail("Napis sprievodny text k vyletu v subore " + name +
                      ". Max. 200 znakov,    ENTER - koniec,   ESC - zrusit",
                  322, 50, trip.text, "OK - vlozeny sprievodny text k obsahu suboru " + name + ": ");
}

void EnterTripDate() {
  for (const DateStep& step : kDateSteps) EnterDatePart(step);
  DrawTripDetails();
}
