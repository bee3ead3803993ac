// Weekdays: the names the programs show beside a date, and the weekday of a
// date of the calendar the system accepts.
#pragma once

#include <string>

// Indexed by the weekday number, 0 = Sunday .. 6 = Saturday.
extern const char* const WeekdayNames[7];

// The weekday (0 = Sunday .. 6 = Saturday) of a Gregorian date, computed
// without the clock. A date the system calendar does not accept (a year
// outside 1980..2099, a month outside 1..12, a day outside its month, with
// 29 February only in leap years) has no weekday of its own: it gets the
// weekday of the system date today.
int WeekdayOf(int year, int month, int day);

// A date as the details panels show it: the weekday's name, " - ", the day,
// ".", the month right-aligned in 2 characters, ".", the year; 3 May 1997 is
// "Sobota - 3. 5.1997".
std::string DateWithWeekday(int year, int month, int day);
