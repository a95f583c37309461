// The application's answer about one browse column. A work area with a
// DataDefinitionProc is asked through this block: the browse clears it,
// puts the column number in, points DataDefinition at it and calls the
// procedure, which fills in what it wants.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace browse {

struct DataDefinitionBlock {
  std::uint8_t column = 0;  // set by the browse
  std::string heading;      // at most 80 characters
  std::string picture;      // PICTURE for editing, at most 80
  std::string range_low;    // RANGE bounds, at most 14 each
  std::string range_high;
  bool get_flag_a = false;  // passed on to the GET
  bool read_only = false;
  std::function<void()> get_proc_a;  // passed on to the GET
  std::function<void()> get_proc_b;
  std::string alias;        // work area of the field, at most 10
  std::string field_name;   // at most 11
  bool get_flag_b = false;  // passed on to the GET
  // Text of a calculated column (one without a field), at most 80.
  std::string calculated;
};

// The block of the call in progress; nullptr outside one.
inline DataDefinitionBlock* DataDefinition = nullptr;

}  // namespace browse
