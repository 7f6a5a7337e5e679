/*
 * Holds the English month and weekday names, both counted from zero: MonthNames[0] is January and
 * WeekdayNames[0] is Sunday.
 */
#include "data/model.h"

namespace zeq {

const char* const MonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
const char* const WeekdayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

}  // namespace zeq
