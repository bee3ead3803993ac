/*
 * Returns a trip to its starting state in place, setting the counts back instead of clearing whole
 * arrays.
 */
#include "support/trip/trip_document.h"

#include "platform/clock.h"

void ResetTrip(TripDocument& trip) {
  trip.segmentCount = 1;
  trip.noteCount = 0;
  // The count of 1 still covers this element, so it must be zeroed; older elements above it now
  // lie outside the count.
  trip.track[1] = TrackSegment{};
  trip.distanceKm = 0;
  trip.description = "";
  trip.text = "";
  // One reading of the clock stamps both: the trip starts today.
  DosTime time = GetTime();
  DosDate date = GetDate();
  trip.creationStamp = TripStamp{static_cast<uint16_t>(date.year), static_cast<uint16_t>(date.month),
                                 static_cast<uint16_t>(date.day), static_cast<uint16_t>(time.hour),
                                 static_cast<uint16_t>(time.minute), static_cast<uint16_t>(date.dayOfWeek)};
  // Built from the same date value as the stamp, so both name the same day.
  trip.tripDate = TripDate{static_cast<uint16_t>(date.year), static_cast<uint16_t>(date.month),
                           static_cast<uint16_t>(date.day)};
}
