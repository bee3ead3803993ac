// The monotonic clock for pacing and the wall clock for the DOS date and time
// services; in headless mode both run on a virtual clock that advances only
// when the program waits.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/clock.h"
#include "platform/run_mode.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

uint64_t virtualNowMicroseconds = 0;
// Where the virtual wall clock started, in seconds since 1970-01-01 00:00:00
// of the local calendar (no time zone: it is a reading of the wall clock).
int64_t virtualWallStartSeconds = 0;
bool virtualWallStarted = false;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int month, int day) {
  year -= month <= 2;
  int64_t era = (year >= 0 ? year : year - 399) / 400;
  int64_t yearOfEra = year - era * 400;
  int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  days += 719468;
  int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  int64_t dayOfEra = days - era * 146097;
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// "YYYY-MM-DD HH:MM:SS", every field in its range.
bool ParseWallClock(const char* text, int64_t& seconds) {
  int year, month, day, hour, minute, second;
  char end = 0;
  if (std::sscanf(text, "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &end) != 6)
    return false;
  if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour > 23 || minute > 59 || second > 59 || hour < 0 || minute < 0 || second < 0)
    return false;
  seconds = DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
  return true;
}

// The moment as a reading of the local wall clock, in local-calendar seconds.
int64_t LocalWallSeconds(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  return DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) * kSecondsPerDay +
         local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

int64_t RealLocalWallSeconds() { return LocalWallSeconds(std::time(nullptr)); }

// The wall clock now, as local-calendar seconds and hundredths.
void WallClockNow(int64_t& seconds, int& hundredths) {
  if (HeadlessMode()) {
    if (!virtualWallStarted) {
      virtualWallStartSeconds = RealLocalWallSeconds();
      virtualWallStarted = true;
    }
    seconds = virtualWallStartSeconds + static_cast<int64_t>(virtualNowMicroseconds / 1000000);
    hundredths = static_cast<int>(virtualNowMicroseconds / 10000 % 100);
    return;
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  seconds = LocalWallSeconds(now.tv_sec);
  hundredths = static_cast<int>(now.tv_nsec / 10000000);
}

int64_t FloorDivide(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

bool StartVirtualClock(std::string* whyNot) {
  virtualNowMicroseconds = 0;
  const char* setting = std::getenv(kClockVariable);
  if (setting == nullptr || setting[0] == '\0') {
    virtualWallStartSeconds = RealLocalWallSeconds();
  } else if (!ParseWallClock(setting, virtualWallStartSeconds)) {
    *whyNot = std::string(kClockVariable) + " must be a date and time like \"2024-05-17 08:30:00\", not \"" +
              setting + "\"";
    return false;
  }
  virtualWallStarted = true;
  return true;
}

uint64_t NowMicroseconds() {
  if (HeadlessMode()) return virtualNowMicroseconds;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000 + static_cast<uint64_t>(now.tv_nsec) / 1000;
}

void SleepUntil(uint64_t microseconds) {
  if (HeadlessMode()) {
    if (microseconds > virtualNowMicroseconds) virtualNowMicroseconds = microseconds;
    return;
  }
  timespec until{};
  until.tv_sec = static_cast<time_t>(microseconds / 1000000);
  until.tv_nsec = static_cast<long>(microseconds % 1000000) * 1000;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

DosDate GetDate() {
  int64_t seconds = 0;
  int hundredths = 0;
  WallClockNow(seconds, hundredths);
  int64_t days = FloorDivide(seconds, kSecondsPerDay);
  DosDate date;
  CivilFromDays(days, date.year, date.month, date.day);
  date.dayOfWeek = static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
  return date;
}

DosTime GetTime() {
  int64_t seconds = 0;
  DosTime time;
  WallClockNow(seconds, time.hundredths);
  int64_t ofDay = seconds - FloorDivide(seconds, kSecondsPerDay) * kSecondsPerDay;
  time.hour = static_cast<int>(ofDay / 3600);
  time.minute = static_cast<int>(ofDay / 60 % 60);
  time.second = static_cast<int>(ofDay % 60);
  return time;
}
