/*
 * Blanks the panel's box, then writes the shared trip's current details as three lines, 10 pixels
 * apart.
 */
#include "editor/trip_details.h"

#include <string>

#include "editor/editor_state.h"
#include "platform/draw.h"
#include "support/graphics/draw_helpers.h"
#include "support/shared/weekday.h"

void DrawTripDetails() {
  // Cleared first, or a shorter value would leave the tail of a longer old one showing.
  FillBox(0, 30, editor.maxX - 100, 60, 0);
  SetColor(55);
  const TripDate& date = trip.tripDate;
  OutTextXY(10, 30,
            "[K] pocet Kilometrov (Km): " + std::to_string(trip.distanceKm) + std::string(23, ' ') +
                "[D] Datum konania vyletu: " + DateWithWeekday(date.year, date.month, date.day));
  OutTextXY(10, 40, "[P] Popis obsahu suboru (maximalne 20 znakov): " + trip.description.str());
  OutTextXY(10, 50, "[T] sprievodny Text (max. 200 znakov): " + trip.text.str());
}
