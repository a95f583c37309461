// The fields of an open table in record order, with the layout of the typed
// record worked out from them. The table changes only as a whole, so the
// layout always belongs to the fields it holds.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "table/field_desc.h"
#include "table/slot_plan.h"

namespace table {

class FieldTable {
 public:
  using const_iterator = std::vector<FieldDesc>::const_iterator;

  FieldTable() = default;
  FieldTable& operator=(std::vector<FieldDesc> fields) {
    plan_ = SlotPlan(fields);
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

 private:
  std::vector<FieldDesc> fields_;
  SlotPlan plan_;
};

}  // namespace table
