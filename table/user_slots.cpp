#include "table/user_slots.h"

#include <algorithm>
#include <cstring>

namespace table {

std::uint32_t UserSlotOffset(const WorkArea& area, std::size_t n) {
  if (n == 0) return 0;
  std::uint32_t offset = 1;  // the deleted flag
  const std::size_t before = std::min(n - 1, area.Fields.size());
  for (std::size_t i = 0; i < before; ++i) offset += UserSlotSize(area.Fields[i]);
  return offset;
}

bool HasUserRecordFor(const WorkArea& area) {
  return area.UserRecord != nullptr &&
         area.UserRecordSize >= UserSlotOffset(area, area.Fields.size() + 1);
}

std::string ReadTextSlot(const std::uint8_t* slot, std::size_t capacity) {
  const std::size_t length = std::min<std::size_t>(slot[0], capacity);
  return std::string(reinterpret_cast<const char*>(slot + 1), length);
}

void WriteTextSlot(std::uint8_t* slot, std::size_t capacity, std::string_view text) {
  // Out of line, and the copy not bounded by 255: with a small bound known
  // the compiler copies with a string instruction that is slow on short
  // texts, and every text field of every record read comes through here.
  const std::size_t length = std::min(text.size(), capacity);
  std::memcpy(slot + 1, text.data(), length);
  slot[0] = static_cast<std::uint8_t>(std::min<std::size_t>(length, 255));
}

std::int32_t ReadInt32Slot(const std::uint8_t* slot) {
  const std::uint32_t bits = std::uint32_t{slot[0]} | std::uint32_t{slot[1]} << 8 |
                             std::uint32_t{slot[2]} << 16 | std::uint32_t{slot[3]} << 24;
  return static_cast<std::int32_t>(bits);
}

void WriteInt32Slot(std::uint8_t* slot, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) slot[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

double ReadRealSlot(const std::uint8_t* slot) {
  Real48 real;
  std::copy(slot, slot + real.size(), real.begin());
  return Real48ToDouble(real);
}

void WriteRealSlot(std::uint8_t* slot, double value) {
  const Real48 real = DoubleToReal48(value);
  std::copy(real.begin(), real.end(), slot);
}

bool ReadBoolSlot(const std::uint8_t* slot) {
  return slot[0] != 0;
}

void WriteBoolSlot(std::uint8_t* slot, bool value) {
  slot[0] = value ? 1 : 0;
}

}  // namespace table
