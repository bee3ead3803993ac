/*
 * Checks what ResetTrip clears, keeps and stamps in a trip, and how ShortText cuts what is
 * assigned to it. The stamp tests set the headless clock through an environment variable, and a
 * guard object undoes that at the end of each round.
 */
#include "support/trip/trip_document.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "tests/support/trip_fixtures.h"

namespace {

// Starts the headless wall clock at the setting for one test, and puts the
// real local time back afterwards.
class ClockAt {
 public:
  explicit ClockAt(const char* setting) {
    setenv(kClockVariable, setting, 1);
    std::string why;
    EXPECT_TRUE(StartVirtualClock(&why)) << why;
  }
  // The variable has to go first: the clock is started again without it, which brings back the
  // local time.
  ~ClockAt() {
    unsetenv(kClockVariable);
    std::string why;
    StartVirtualClock(&why);
  }
};

TEST(ResetTrip, EmptiesTheTripAndKeepsTheNamesAndWhatLiesBeyondTheCounts) {
  TripDocument trip = MakeTrip(40, 6);
  // Element 1 is made non-zero so that its clearing shows; an emptied trip still counts this one
  // origin element.
  trip.track[1] = TrackSegment{1, 2, 3, 4, 5};
  ResetTrip(trip);
  EXPECT_EQ(trip.segmentCount, 1);
  EXPECT_EQ(trip.noteCount, 0);
  EXPECT_EQ(trip.track[1], TrackSegment{});
  EXPECT_EQ(trip.distanceKm, 0);
  EXPECT_EQ(trip.description, "");
  EXPECT_EQ(trip.text, "");
  const TripDocument before = MakeTrip(40, 6);
  EXPECT_EQ(trip.fileName, "TRASA.TRP");
  EXPECT_EQ(trip.backgroundName, "MAPA.EXE");
  EXPECT_EQ(trip.track[2], before.track[2]);
  EXPECT_EQ(trip.track[40], before.track[40]);
  EXPECT_EQ(trip.notes[1], before.notes[1]);
}

TEST(ResetTrip, StampsTheTripWithTheClockAndItsDayOfTheWeek) {
  struct Case {
    const char* clock;
    TripStamp stamp;  // year, month, day, hour, minute, day of the week (0 Sunday)
  };
  // In the first row the seconds and the weekday are both 6; the second row, with 59 against 2,
  // shows that the last field is the weekday.
  const Case cases[] = {
      {"1997-05-03 14:05:06", {1997, 5, 3, 14, 5, 6}},
      {"2000-02-29 00:00:59", {2000, 2, 29, 0, 0, 2}},
      {"2023-01-01 12:00:00", {2023, 1, 1, 12, 0, 0}},
      {"2024-12-31 23:59:59", {2024, 12, 31, 23, 59, 2}},
      {"1980-01-01 08:30:00", {1980, 1, 1, 8, 30, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    ClockAt clock(c.clock);
    TripDocument trip = MakeTrip(3, 1);
    ResetTrip(trip);
    EXPECT_EQ(trip.creationStamp, c.stamp);
    EXPECT_EQ(trip.tripDate, (TripDate{c.stamp.year, c.stamp.month, c.stamp.day}));
  }
}

TEST(ShortText, StoresAtMostItsCapacity) {
  ShortText<12> name;
  EXPECT_TRUE(name.empty());
  name = "ABCDEFGH.EXE";
  EXPECT_EQ(name, "ABCDEFGH.EXE");
  // Thirteen characters, so the last one is dropped.
  name = std::string("DLHYNAZOV.EXE");
  EXPECT_EQ(name, "DLHYNAZOV.EX");
  EXPECT_EQ(name.size(), 12u);
  name = std::string("A\0\xFF", 3);  // bytes, not C strings
  EXPECT_EQ(name.str(), std::string("A\0\xFF", 3));
  ShortText<20> description(std::string(25, 'x'));
  EXPECT_EQ(description.str(), std::string(20, 'x'));
}

}  // namespace
