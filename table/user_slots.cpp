/*
 * Finds slots through the area's slot plan and converts text and real slots to and from C++
 * values.
 */
#include "table/user_slots.h"

#include <algorithm>

namespace table {

std::uint32_t UserSlotOffset(const WorkArea& area, std::size_t n) {
  if (n == 0) return 0;
  const SlotPlan& plan = area.Fields.slot_plan();
  // A number past the last field gives the record's size, so neighbouring offsets differ by one
  // slot's size.
  return n <= plan.steps().size() ? plan.steps()[n - 1].slot : plan.size();
}

std::string ReadTextSlot(const std::uint8_t* slot, std::size_t capacity) {
  // A length byte of 9 with capacity 5 yields 5 characters.
  const std::size_t length = std::min<std::size_t>(slot[0], capacity);
  return std::string(reinterpret_cast<const char*>(slot + 1), length);
}

double ReadRealSlot(const std::uint8_t* slot) {
  Real48 real;
  std::copy(slot, slot + real.size(), real.begin());
  return Real48ToDecimal(real);
}

void WriteRealSlot(std::uint8_t* slot, double value) {
  const Real48 real = DoubleToReal48(value);
  std::copy(real.begin(), real.end(), slot);
}

}  // namespace table
