// Fixture and file builders for the table tests: a memory platform with
// error halting off, and table images built byte by byte, so that a test
// can damage exactly the byte it is about.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/memory_platform.h"
#include "support/errors.h"
#include "table/table.h"

namespace table_test {

// A present record filled with the digit of its number.
inline std::string RecordImage(std::size_t length, int number) {
  std::string record(length, static_cast<char>('0' + number % 10));
  record[0] = ' ';
  return record;
}

class TableTest : public ::testing::Test {
 protected:
  TableTest() {
    support::DisableErrorHalt();
    support::ErrorResult = 0;
    support::ErrorContext.clear();
  }

  platform::MemoryFileSystem& files() { return platform_.memory_files(); }
  std::size_t HeapUsed() { return platform_.heap().Used(); }

  // Whether nobody holds the file open (an exclusive open succeeds).
  bool IsClosed(const std::string& name) {
    platform::FileHandle h = platform::kNoHandle;
    if (files().Open(name, platform::Access::kRead, platform::Share::kExclusive, h) != 0) {
      return false;
    }
    files().Close(h);
    return true;
  }

  // Writes `count` records behind the last one, as appending does, and
  // leaves the area Appended with the new count.
  void AppendRawRecords(table::WorkArea& area, int count) {
    auto& fs = platform::Current().files();
    for (int i = 0; i < count; ++i) {
      const std::string record = RecordImage(area.RecordLength, area.RecordCount + 1);
      std::size_t written = 0;
      ASSERT_EQ(fs.Seek(area.File,
                        area.HeaderLength + std::int64_t{area.RecordCount} * area.RecordLength),
                0);
      ASSERT_EQ(fs.Write(area.File, record.data(), record.size(), written), 0);
      ++area.RecordCount;
    }
    area.State = table::TableState::kAppended;
  }

  platform::MemoryPlatform platform_;
  platform::ScopedPlatform scoped_{platform_};
};

inline std::uint8_t Byte(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes.at(at));
}

inline unsigned Word(const std::string& bytes, std::size_t at) {
  return Byte(bytes, at) | (Byte(bytes, at + 1) << 8);
}

inline unsigned Long(const std::string& bytes, std::size_t at) {
  return Word(bytes, at) | (Word(bytes, at + 2) << 16);
}

inline void PutWord(std::string& bytes, std::size_t at, unsigned value) {
  bytes.at(at) = static_cast<char>(value & 0xFF);
  bytes.at(at + 1) = static_cast<char>((value >> 8) & 0xFF);
}

inline std::size_t RecordLengthOf(const std::vector<table::FieldDesc>& fields) {
  std::size_t length = 1;
  for (const auto& f : fields) length += f.Length;
  return length;
}

inline std::string Records(std::size_t record_length, int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes += RecordImage(record_length, i);
  return bytes;
}

// A dBASE III table as another program writes it: fields as given (no
// normalising), `records` records, the header count `stored_count`, dated
// 1999-12-31, with the end marker.
inline std::string Dbase3Table(const std::vector<table::FieldDesc>& fields, int records,
                               unsigned stored_count) {
  const std::size_t header_length = 32 * (fields.size() + 1) + 1;
  std::string bytes(header_length, '\0');
  bytes[0] = 0x03;
  bytes[1] = 99;
  bytes[2] = 12;
  bytes[3] = 31;
  PutWord(bytes, 4, stored_count & 0xFFFF);
  PutWord(bytes, 6, stored_count >> 16);
  PutWord(bytes, 8, static_cast<unsigned>(header_length));
  PutWord(bytes, 10, static_cast<unsigned>(RecordLengthOf(fields)));
  std::size_t pos = 32;
  for (const auto& f : fields) {
    bytes.replace(pos, f.Name.size(), f.Name);
    bytes[pos + 11] = f.Type;
    bytes[pos + 16] = static_cast<char>(f.Length);
    bytes[pos + 17] = static_cast<char>(f.Decimals);
    pos += 32;
  }
  bytes[pos] = 0x0D;
  return bytes + Records(RecordLengthOf(fields), records) + '\x1A';
}

// A dBASE II table: 521-byte header, 16-byte descriptors, dated
// 1984-03-07, `records` records and the end marker.
inline std::string Dbase2Table(const std::vector<table::FieldDesc>& fields, int records) {
  std::string bytes(521, '\0');
  bytes[0] = 0x02;
  PutWord(bytes, 1, static_cast<unsigned>(records));
  bytes[3] = 3;
  bytes[4] = 7;
  bytes[5] = 84;
  PutWord(bytes, 6, static_cast<unsigned>(RecordLengthOf(fields)));
  std::size_t pos = 8;
  for (const auto& f : fields) {
    bytes.replace(pos, f.Name.size(), f.Name);
    bytes[pos + 11] = f.Type;
    bytes[pos + 12] = static_cast<char>(f.Length);
    bytes[pos + 13] = '\x55';  // field address, unused by the engine
    bytes[pos + 14] = '\x66';
    bytes[pos + 15] = static_cast<char>(f.Decimals);
    pos += 16;
  }
  bytes[pos] = 0x0D;
  return bytes + Records(RecordLengthOf(fields), records) + '\x1A';
}

inline const std::vector<table::FieldDesc> kTwoFields = {{"NAME", 'C', 20, 0, 0},
                                                         {"MENGE", 'N', 6, 2, 0}};

}  // namespace table_test
