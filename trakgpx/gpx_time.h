// The time stamps of GPX points (XML date-times, "2024-05-01T08:00:00Z",
// "2024-05-01T10:00:00.250+02:00") as seconds, so a ride's own time can be
// measured between its points.
#pragma once

#include <string_view>

// The seconds since 1970-01-01 00:00:00 UTC of an XML date-time: a date, 'T'
// (or a space), hours, minutes and seconds with an optional fraction, then
// 'Z', an offset +HH:MM or -HH:MM, or nothing (taken as UTC). White space
// around it is allowed. False for anything else, a day its month does not
// have, or a field out of range (a leap second 60 is taken).
bool SecondsOfTime(std::string_view time, double* seconds);
