// Checking and decoding the header bytes of a table file. Pure: it works
// on the bytes read from the file and never looks past them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "table/field_desc.h"

namespace table {

struct DbfHeaderInfo {
  bool dbase2 = false;
  bool has_memo = false;
  std::uint16_t header_length = 0;
  std::uint16_t record_length = 0;
  // The record count the header states (16 bits in dBASE II); the engine
  // counts the records from the file size instead.
  std::uint32_t stored_count = 0;
  int year = 1900, month = 0, day = 0;  // last update, full year
  std::vector<FieldDesc> fields;
};

enum class HeaderFault : std::uint8_t {
  kNone,
  // Not a table: unknown version, header shorter than stated, record
  // length 0, no field list terminator, too many fields, or fields longer
  // than the record.
  kNotDbase,
  // A well-formed header with a field type outside C, D, L, M, N; the
  // offending field is the last entry of fields.
  kBadFieldType,
};

// bytes: the start of the file, at most the header block (4,129 bytes).
HeaderFault ParseDbfHeader(std::span<const std::uint8_t> bytes, DbfHeaderInfo& info);

}  // namespace table
