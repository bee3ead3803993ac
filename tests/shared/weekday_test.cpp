// Weekdays of dates, the fallback to today's weekday for dates the system
// calendar does not accept, and the date as the details panels write it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "support/shared/weekday.h"

namespace {

// Starts the virtual wall clock at the given "YYYY-MM-DD HH:MM:SS".
void SetSystemClock(const char* when) {
  setenv(kClockVariable, when, 1);
  std::string whyNot;
  ASSERT_TRUE(StartVirtualClock(&whyNot)) << whyNot;
}

TEST(Weekday, OfDatesOfTheSystemCalendar) {
  SetSystemClock("2024-05-17 08:30:00");  // a Friday, which none of these is
  struct Case {
    int year, month, day;
    int weekday;
  };
  const Case cases[] = {
      {1997, 5, 3, 6},    {1980, 1, 1, 2},   {2099, 12, 31, 4}, {2000, 2, 29, 2}, {2000, 3, 1, 3},
      {2024, 2, 29, 4},   {1999, 12, 31, 5}, {2026, 6, 14, 0},  {1996, 2, 29, 4}, {2001, 1, 1, 1},
      {1980, 2, 29, 5},   {2038, 1, 19, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WeekdayOf(c.year, c.month, c.day), c.weekday) << c.year << "-" << c.month << "-" << c.day;
}

TEST(Weekday, DatesTheSystemDoesNotAcceptGetTodaysWeekday) {
  struct Case {
    int year, month, day;
  };
  const Case cases[] = {{1979, 12, 31}, {2100, 1, 1},  {2200, 6, 1}, {1997, 2, 29}, {2100, 2, 29}, {1997, 2, 31},
                        {1997, 4, 31},  {1997, 13, 1}, {1997, 0, 1}, {1997, 1, 0},  {1997, 1, 32}, {0, 0, 0}};
  struct Today {
    const char* clock;
    int weekday;
  };
  for (Today today : {Today{"2024-05-17 08:30:00", 5}, Today{"2024-05-19 23:59:00", 0}}) {
    SetSystemClock(today.clock);
    for (const Case& c : cases)
      EXPECT_EQ(WeekdayOf(c.year, c.month, c.day), today.weekday)
          << today.clock << ": " << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(Weekday, DateTextPadsTheMonthOnly) {
  SetSystemClock("2024-05-17 08:30:00");
  EXPECT_EQ(DateWithWeekday(1997, 5, 3), "Sobota - 3. 5.1997");
  EXPECT_EQ(DateWithWeekday(2026, 12, 14), "Pondelok - 14.12.2026");
  EXPECT_EQ(DateWithWeekday(1997, 2, 31), "Piatok - 31. 2.1997");
}

}  // namespace
