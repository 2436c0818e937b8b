#pragma once
// Date-times as the program stores them: days since 1899-12-30 as a double,
// the fraction being the time of day.
#include <string>

struct TDateTimeParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
};

TDateTimeParts DecodeDateTime(double datetime);
// "2012-03-05 14:07:09", the same in every locale.
std::string DateTimeToStr(double datetime);
