#include "support/trip/trip_document.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "tests/support/trip_fixtures.h"

namespace {

TEST(ResetTrip, EmptiesTheTripAndStampsItWithTheClock) {
  TripDocument trip = MakeTrip(40, 6);
  trip.track[1] = TrackSegment{1, 2, 3, 4, 5};
  // The tests run headless, where the clock stands still unless the program
  // waits, so the readings around the reset are the reset's own.
  const DosDate date = GetDate();
  const DosTime time = GetTime();
  ResetTrip(trip);
  ASSERT_EQ(GetDate().day, date.day);
  ASSERT_EQ(GetTime().minute, time.minute);

  EXPECT_EQ(trip.segmentCount, 1);
  EXPECT_EQ(trip.noteCount, 0);
  EXPECT_EQ(trip.track[1], TrackSegment{});
  EXPECT_EQ(trip.distanceKm, 0);
  EXPECT_EQ(trip.description, "");
  EXPECT_EQ(trip.text, "");
  const TripStamp now{static_cast<uint16_t>(date.year), static_cast<uint16_t>(date.month),
                      static_cast<uint16_t>(date.day),  static_cast<uint16_t>(time.hour),
                      static_cast<uint16_t>(time.minute), static_cast<uint16_t>(date.dayOfWeek)};
  EXPECT_EQ(trip.creationStamp, now);
  EXPECT_EQ(trip.tripDate, (TripDate{now.year, now.month, now.day}));
  EXPECT_GE(trip.creationStamp.year, 2024);
  EXPECT_LE(trip.creationStamp.dayOfWeek, 6);

  // Left as they were: the names and what lies beyond the counts.
  const TripDocument before = MakeTrip(40, 6);
  EXPECT_EQ(trip.fileName, "TRASA.TRP");
  EXPECT_EQ(trip.backgroundName, "MAPA.EXE");
  EXPECT_EQ(trip.track[2], before.track[2]);
  EXPECT_EQ(trip.track[40], before.track[40]);
  EXPECT_EQ(trip.notes[1], before.notes[1]);
}

TEST(ShortText, StoresAtMostItsCapacity) {
  ShortText<12> name;
  EXPECT_TRUE(name.empty());
  name = "ABCDEFGH.EXE";
  EXPECT_EQ(name, "ABCDEFGH.EXE");
  name = std::string("DLHYNAZOV.EXE");
  EXPECT_EQ(name, "DLHYNAZOV.EX");
  EXPECT_EQ(name.size(), 12u);
  name = std::string("A\0\xFF", 3);  // bytes, not C strings
  EXPECT_EQ(name.str(), std::string("A\0\xFF", 3));
  ShortText<20> description(std::string(25, 'x'));
  EXPECT_EQ(description.str(), std::string(20, 'x'));
}

}  // namespace
