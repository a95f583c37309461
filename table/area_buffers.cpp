/*
 * Charges an open table's two buffers to the heap budget, both or neither, and gives them back.
 */
#include "table/area_buffers.h"

#include <utility>

#include "platform/platform.h"
#include "table/dbf_format.h"

namespace table {
namespace {

platform::HeapBlock TakeIfRoom(std::size_t size) {
  // An exact fit is refused too: 4000 bytes wanted with 4000 free gives an empty block.
  if (platform::Current().heap().MaxAvail() <= size) return {};
  return platform::HeapBlock(size);
}

}  // namespace

bool AllocateBuffers(WorkArea& area, std::vector<FieldDesc> fields) {
  // Held in a local until the second block is there, so a failure leaves the area untouched.
  platform::HeapBlock record = TakeIfRoom(area.RecordLength);
  if (!record) return false;
  platform::HeapBlock field_table = TakeIfRoom(fields.size() * dbf::kFieldEntrySize);
  if (!field_table) return false;
  area.RecordBufferCharge = std::move(record);
  area.FieldTableCharge = std::move(field_table);
  area.RecordBuffer.assign(area.RecordLength, ' ');
  // Counted before the move below empties the vector.
  area.FieldCount = static_cast<std::uint8_t>(fields.size());
  area.Fields = std::move(fields);
  return true;
}

void ReleaseBuffers(WorkArea& area) {
  area.RecordBuffer.Release();
  area.Fields.clear();
  area.RecordBufferCharge.Release();
  area.FieldTableCharge.Release();
  area.ReadAheadBlock = ReadAhead{};
}

}  // namespace table
