/*
 * Works out the weekday of a date by arithmetic and sets its name before the date. Dates outside
 * the accepted calendar are sorted out first and take the clock's weekday instead.
 */
#include "support/shared/weekday.h"

#include "platform/clock.h"

const char* const WeekdayNames[7] = {"Nedela", "Pondelok", "Utorok", "Streda", "Stvrtok", "Piatok", "Sobota"};

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool IsSystemDate(int year, int month, int day) {
  constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1) return false;
  // The month was checked above, so the index month - 1 stays within 0..11.
  const int length = month == 2 && IsLeapYear(year) ? 29 : kDaysInMonth[month - 1];
  return day <= length;
}

}  // namespace

int WeekdayOf(int year, int month, int day) {
  if (!IsSystemDate(year, month, day)) return GetDate().dayOfWeek;
  // Counted from 1 March, so that a leap day ends its year.
  static const int kMonthOffsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count as the end of the year before. 3 May 1997 needs no shift: 1997 +
  // 499 - 19 + 4 + 0 + 3 = 2484, and 2484 % 7 = 6, Saturday.
  if (month < 3) --year;
  return (year + year / 4 - year / 100 + year / 400 + kMonthOffsets[month - 1] + day) % 7;
}

std::string DateWithWeekday(int year, int month, int day) {
  std::string monthText = std::to_string(month);
  if (monthText.size() < 2) monthText.insert(0, 1, ' ');
  return std::string(WeekdayNames[WeekdayOf(year, month, day)]) + " - " + std::to_string(day) + "." + monthText +
         "." + std::to_string(year);
}
