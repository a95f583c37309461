/*
 * Formats a date as MM/DD/YY and stores it in a work area as numbers and text together, so that
 * the two agree.
 */
#include "table/update_date.h"

namespace table {
namespace {

void AppendTwoDigits(std::string& out, int value) {
  value %= 100;
  // The remainder of a negative value is negative in C++: -5 becomes 95, while 2024 gives 24.
  if (value < 0) value += 100;
  out.push_back(static_cast<char>('0' + value / 10));
  out.push_back(static_cast<char>('0' + value % 10));
}

}  // namespace

std::string UpdateDateText(int year, int month, int day) {
  std::string text;
  AppendTwoDigits(text, month);
  text.push_back('/');
  AppendTwoDigits(text, day);
  text.push_back('/');
  AppendTwoDigits(text, year);
  return text;
}

void SetUpdateDate(WorkArea& area, int year, int month, int day) {
  area.UpdateYear = year;
  area.UpdateMonth = month;
  area.UpdateDay = day;
  area.UpdateDate = UpdateDateText(year, month, day);
}

}  // namespace table
