// The application's answer about one browse column. A work area with a
// DataDefinitionProc is asked through this block: the browse clears it,
// puts the column number in, points DataDefinition at it and calls the
// procedure, which fills in what it wants.
#pragma once

#include <cstdint>
#include <string>

#include "forms/get_record.h"

namespace browse {

struct DataDefinitionBlock {
  std::uint8_t column = 0;  // set by the browse
  std::string heading;      // at most 80 characters
  std::string picture;      // PICTURE for editing, at most 80
  std::string range_low;    // RANGE bounds, at most 14 each
  std::string range_high;
  // The edit's GET: flag A makes the first typed key replace the value,
  // flag B keeps template literals out of it; procedure A validates the
  // value when the field is left, procedure B is the GET's second slot.
  bool get_flag_a = false;
  bool read_only = false;
  forms::GetValidProc get_proc_a;
  forms::GetWhenProc get_proc_b;
  std::string alias;       // work area of the field, at most 10
  std::string field_name;  // at most 11
  bool get_flag_b = false;
  // Text of a calculated column (one without a field), at most 80.
  std::string calculated;
};

// The block of the call in progress; nullptr outside one.
inline DataDefinitionBlock* DataDefinition = nullptr;

}  // namespace browse
