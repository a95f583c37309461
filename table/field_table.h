// The fields of an open table in record order, with the layout of the typed
// record worked out from them. The table changes only as a whole, so the
// layout always belongs to the fields it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "table/field_desc.h"
#include "table/slot_plan.h"

namespace table {

// A conversion of whole record images into the typed record made for one
// field table when the program was compiled (CompiledLayout): the same
// typed record as the slot plan's, for images of at least image_length
// bytes.
struct CompiledConversion {
  void (*convert)(const char* image, std::uint8_t* user) = nullptr;
  std::size_t image_length = 0;
};

class FieldTable {
 public:
  using const_iterator = std::vector<FieldDesc>::const_iterator;

  FieldTable() = default;
  FieldTable& operator=(std::vector<FieldDesc> fields) {
    plan_ = SlotPlan(fields);
    compiled_ = {};
    fields_ = std::move(fields);
    return *this;
  }

  std::size_t size() const { return fields_.size(); }
  bool empty() const { return fields_.empty(); }
  const FieldDesc& operator[](std::size_t n) const { return fields_[n]; }
  const_iterator begin() const { return fields_.begin(); }
  const_iterator end() const { return fields_.end(); }
  // Empties the table and gives its memory back.
  void clear() { *this = std::vector<FieldDesc>{}; }

  const SlotPlan& slot_plan() const { return plan_; }
  // Set only for the fields this table holds: a new table drops it.
  const CompiledConversion& compiled() const { return compiled_; }
  void set_compiled(CompiledConversion compiled) { compiled_ = compiled; }

 private:
  std::vector<FieldDesc> fields_;
  SlotPlan plan_;
  CompiledConversion compiled_;
};

}  // namespace table
