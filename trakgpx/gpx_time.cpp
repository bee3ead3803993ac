/*
 * Turns a written date-time into seconds in one pass from left to right. SecondsOfTime trims white
 * space, takes the fixed-width date and clock fields by position, then moves an index over the
 * optional fraction and zone and requires it to end exactly at the end of the text. The fields are
 * checked before DaysSinceEpoch does its arithmetic, and the month before DaysInMonth uses it as a
 * table index. The result is written only on success.
 */
#include "trakgpx/gpx_time.h"

#include <cstddef>

namespace {

bool Digits(std::string_view text, std::size_t at, std::size_t count, int* value) {
  // Guards the reads below, so a caller may ask for digits past the end.
  if (at + count > text.size()) return false;
  *value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    *value = *value * 10 + (text[i] - '0');
  }
  return true;
}

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the date (proleptic Gregorian calendar).
long DaysSinceEpoch(int year, int month, int day) {
  // Years start in March here, so a leap day comes last: 1970-01-01 counts in year 1969, era 4,
  // year of era 369, day of year 306, which gives 584388 + 135080 - 719468 = 0.
  const long y = month <= 2 ? year - 1 : year;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yearOfEra = y - era * 400;
  const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

bool Space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

bool SecondsOfTime(std::string_view time, double* seconds) {
  while (!time.empty() && Space(time.front())) time.remove_prefix(1);
  while (!time.empty() && Space(time.back())) time.remove_suffix(1);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (time.size() < 19 || !Digits(time, 0, 4, &year) || time[4] != '-' || !Digits(time, 5, 2, &month) ||
      time[7] != '-' || !Digits(time, 8, 2, &day) || (time[10] != 'T' && time[10] != 't' && time[10] != ' ') ||
      !Digits(time, 11, 2, &hour) || time[13] != ':' || !Digits(time, 14, 2, &minute) || time[16] != ':' ||
      !Digits(time, 17, 2, &second))
    return false;
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 60)
    return false;
  std::size_t at = 19;
  double fraction = 0;
  if (at < time.size() && time[at] == '.') {
    double scale = 0.1;
    const std::size_t first = ++at;
    for (; at < time.size() && time[at] >= '0' && time[at] <= '9'; ++at, scale /= 10) fraction += (time[at] - '0') * scale;
    if (at == first) return false;
  }
  int offsetMinutes = 0;
  if (at < time.size() && (time[at] == 'Z' || time[at] == 'z')) {
    ++at;
  } else if (at < time.size() && (time[at] == '+' || time[at] == '-')) {
    int offsetHours = 0, offsetRest = 0;
    if (!Digits(time, at + 1, 2, &offsetHours) || at + 3 >= time.size() || time[at + 3] != ':' ||
        !Digits(time, at + 4, 2, &offsetRest) || offsetHours > 23 || offsetRest > 59)
      return false;
    // Subtracted further down, since a clock ahead of UTC shows a later hour: 10:00 at +02:00
    // gives 120 minutes and becomes 08:00 UTC.
    offsetMinutes = (time[at] == '+' ? 1 : -1) * (offsetHours * 60 + offsetRest);
    at += 6;
  }
  if (at != time.size()) return false;
  const long minutes = DaysSinceEpoch(year, month, day) * 1440L + hour * 60L + minute - offsetMinutes;
  *seconds = static_cast<double>(minutes) * 60 + second + fraction;
  return true;
}
