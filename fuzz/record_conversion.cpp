// Any bytes as the start of a table file written by another program: the
// header's fields and the first record image are converted to the typed
// record and back. The conversion must stay inside both buffers, and one
// round trip must settle the image: converting the written image again
// gives the same bytes, except for a number (or a foreign, too short memo
// field's block number) too large for its field, which the first round
// trip wrote as asterisks.
//
// Input: byte 0 chooses the date style (bits 0-2) and four-digit years
// (bit 3); the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/memory_platform.h"
#include "support/country.h"
#include "support/dates.h"
#include "support/errors.h"
#include "table/dbf_header.h"
#include "table/table.h"

namespace {

std::string ConvertedTwice(table::WorkArea& area) {
  table::RecordToUser(area);
  table::UserToRecord(area);
  return area.RecordBuffer.str();
}

bool Settled(const table::WorkArea& area, const std::string& once, const std::string& twice) {
  if (once.size() != twice.size() || once.empty() || once[0] != twice[0]) return false;
  for (const table::FieldDesc& field : area.Fields) {
    const std::string a = once.substr(field.Offset, field.Length);
    if (a != twice.substr(field.Offset, field.Length) &&
        ((field.Type != 'N' && field.Type != 'M') ||
         a.find_first_not_of('*') != std::string::npos)) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static platform::MemoryPlatform memory;
  static platform::ScopedPlatform installed(memory);
  support::DisableErrorHalt();
  support::DateStyle = data[0] & 0x07;
  support::FourDigitYears = (data[0] & 0x08) != 0;
  const std::span<const std::uint8_t> file(data + 1, size - 1);

  table::DbfHeaderInfo info;
  if (table::ParseDbfHeader(file, info) != table::HeaderFault::kNone) return 0;
  table::WorkArea area;
  area.Fields = info.fields;
  area.FieldCount = static_cast<std::uint8_t>(info.fields.size());
  area.RecordLength = info.record_length;
  area.HeaderLength = info.header_length;
  area.RecordBuffer.assign(info.record_length, ' ');
  for (std::size_t i = 0; i < info.record_length && info.header_length + i < file.size(); ++i) {
    area.RecordBuffer.writable()[i] = static_cast<char>(file[info.header_length + i]);
  }
  std::vector<std::uint8_t> user(table::UserRecordSizeFor(area));
  area.UserRecord = user.data();
  area.UserRecordSize = static_cast<std::uint16_t>(user.size());

  const std::string once = ConvertedTwice(area);
  if (once.size() != info.record_length) std::abort();
  if (!Settled(area, once, ConvertedTwice(area))) std::abort();
  table::ClearRecord(area);
  table::UserToRecord(area);
  if (area.RecordBuffer.size() != info.record_length) std::abort();
  return 0;
}
