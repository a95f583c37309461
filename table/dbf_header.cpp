/*
 * Decodes the first bytes of a dBASE II or III file into a DbfHeaderInfo, or names the fault that
 * rules the file out. The version byte selects the fixed offsets and a DescriptorLayout, so that
 * one walk over the field list serves both formats. The order matters: the byte count is checked
 * against the header length before the walk, the fields are then placed in the record, and their
 * types are judged last.
 */
#include "table/dbf_header.h"

#include <algorithm>
#include <string>

#include "table/dbf_format.h"

namespace table {
namespace {

// The layout of a field list: where the descriptors start and where the
// header ends (the terminator must lie before that end).
struct DescriptorLayout {
  std::size_t first = 0;
  std::size_t size = 0;
  // Exclusive bound, which the caller has already checked against the bytes at hand.
  std::size_t end = 0;
  // This and the next offset count from the start of a descriptor; the type sits at the same place
  // in both formats.
  std::size_t length_offset = 0;
  std::size_t decimals_offset = 0;
};

std::string NameFrom(const std::uint8_t* p) {
  std::string name;
  for (std::size_t i = 0; i < dbf::kNameBytes && p[i] != 0; ++i) {
    name.push_back(static_cast<char>(p[i]));
  }
  // Eleven bytes without a zero would give eleven characters; the last is dropped.
  if (name.size() > dbf::kMaxNameLength) name.resize(dbf::kMaxNameLength);
  return name;
}

// Walks the descriptors up to the terminator; false when the list does
// not end within the header or holds more fields than a table can.
bool ReadDescriptors(std::span<const std::uint8_t> bytes, const DescriptorLayout& layout,
                     std::vector<FieldDesc>& fields) {
  for (std::size_t pos = layout.first;; pos += layout.size) {
    // Must come before bytes[pos] is read. It also refuses a stated header length that ends before
    // the first descriptor.
    if (pos >= layout.end) return false;
    if (bytes[pos] == dbf::kFieldTerminator) return true;
    // The terminator is tested first, so exactly 128 fields pass and a 129th descriptor is
    // refused.
    if (pos + layout.size > layout.end || fields.size() == dbf::kMaxFields) return false;
    const std::uint8_t* d = bytes.data() + pos;
    FieldDesc field;
    field.Name = NameFrom(d);
    field.Type = static_cast<char>(d[dbf::kTypeOffset]);
    field.Length = d[layout.length_offset];
    field.Decimals = d[layout.decimals_offset];
    fields.push_back(std::move(field));
  }
}

// Assigns offsets; false when the fields do not fit the record.
bool PlaceFields(std::uint16_t record_length, std::vector<FieldDesc>& fields) {
  // Opening divides the file size by this length, so 0 must not get through.
  if (record_length == 0) return false;
  // Byte 0 of a record is the deletion flag. Fields of 10 and 8 bytes get offsets 1 and 11 and
  // need a record of at least 19; a longer one is accepted.
  std::size_t offset = 1;
  for (FieldDesc& field : fields) {
    // The cap keeps the cast within 16 bits. Once it takes effect the sum is already too large, so
    // the function returns false.
    field.Offset = static_cast<std::uint16_t>(std::min<std::size_t>(offset, record_length));
    offset += field.Length;
  }
  return offset <= record_length;
}

}  // namespace

HeaderFault ParseDbfHeader(std::span<const std::uint8_t> bytes, DbfHeaderInfo& info) {
  info = DbfHeaderInfo{};
  if (bytes.size() < dbf::kPrefixSize) return HeaderFault::kNotDbase;
  const std::uint8_t* b = bytes.data();
  DescriptorLayout layout;
  switch (b[0]) {
    case dbf::kVersionDbase2:
      if (bytes.size() < dbf::kDbase2HeaderLength) return HeaderFault::kNotDbase;
      info.dbase2 = true;
      info.header_length = dbf::kDbase2HeaderLength;
      info.record_length = dbf::Get16(b + dbf::kDbase2RecordLengthOffset);
      info.stored_count = dbf::Get16(b + dbf::kDbase2CountOffset);
      info.month = b[dbf::kDbase2MonthOffset];
      info.day = b[dbf::kDbase2MonthOffset + 1];
      info.year = 1900 + b[dbf::kDbase2MonthOffset + 2];
      layout = {dbf::kDbase2FieldsOffset, dbf::kDbase2DescriptorSize, dbf::kDbase2HeaderLength,
                dbf::kDbase2LengthOffset, dbf::kDbase2DecimalsOffset};
      break;
    case dbf::kVersionDbase3:
    case dbf::kVersionDbase3Memo:
      info.has_memo = b[0] == dbf::kVersionDbase3Memo;
      info.header_length = dbf::Get16(b + dbf::kHeaderLengthOffset);
      if (bytes.size() < info.header_length) return HeaderFault::kNotDbase;
      info.record_length = dbf::Get16(b + dbf::kRecordLengthOffset);
      info.stored_count = dbf::Get32(b + dbf::kCountOffset);
      info.year = 1900 + b[dbf::kYearOffset];
      info.month = b[dbf::kYearOffset + 1];
      info.day = b[dbf::kYearOffset + 2];
      layout = {dbf::kPrefixSize, dbf::kDescriptorSize, info.header_length, dbf::kLengthOffset,
                dbf::kDecimalsOffset};
      break;
    default:
      return HeaderFault::kNotDbase;
  }
  if (!ReadDescriptors(bytes, layout, info.fields)) return HeaderFault::kNotDbase;
  if (!PlaceFields(info.record_length, info.fields)) return HeaderFault::kNotDbase;
  // Checked last, so a file that also has a broken structure is reported as kNotDbase.
  const auto bad = std::find_if(info.fields.begin(), info.fields.end(),
                                [](const FieldDesc& f) { return !IsValidFieldType(f.Type); });
  if (bad != info.fields.end()) {
    // Drops the fields after the first bad one, since OpenDbf takes the last entry for its
    // message.
    info.fields.erase(bad + 1, info.fields.end());
    return HeaderFault::kBadFieldType;
  }
  return HeaderFault::kNone;
}

}  // namespace table
