// The in-memory descriptor of one open table. The record image and the
// field table are charged to the heap budget while the table is open
// (RecordLength bytes and FieldCount x 16 bytes) and given back on close.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/files.h"
#include "platform/heap.h"
#include "table/field_table.h"
#include "table/read_ahead.h"
#include "table/record_image.h"
#include "table/table_state.h"

namespace table {

// The file access and sharing mode a table was opened with.
struct FileOpenMode {
  platform::Access access = platform::Access::kReadWrite;
  platform::Share share = platform::Share::kExclusive;
};

struct WorkArea {
  // Full name of the table file, with extension, as given (never cut or
  // upper-cased).
  std::string FileName;
  // The first 32 header bytes as read or created; UpdateHeader writes the
  // first 8 of them back.
  std::array<std::uint8_t, 32> Header{};
  bool HasMemo = false;            // version byte 83h; always false for dBASE II
  std::uint16_t HeaderLength = 0;  // offset of record 1 in the file
  std::uint16_t RecordLength = 0;  // bytes per record, deletion flag included
  std::uint8_t FieldCount = 0;
  FieldTable Fields;  // FieldCount entries
  TableState State = TableState::kClosed;
  // Last update as MM/DD/YY, and the same date with its full year
  // (1900 + the header's year byte), so that 2024 is never taken for 1924.
  std::string UpdateDate;
  int UpdateYear = 0;
  int UpdateMonth = 0;
  int UpdateDay = 0;
  RecordImage RecordBuffer;  // raw image of the current record, RecordLength bytes
  // Records read ahead for a walk in record order; every record write of
  // the engine keeps it in step.
  ReadAhead ReadAheadBlock;
  std::int32_t RecordCount = 0;
  std::int32_t RecNo = 0;
  bool AtEOF = false;
  bool AtBOF = false;
  FileOpenMode OpenMode;
  platform::FileHandle File = platform::kNoHandle;
  // The application's typed record bound to this area and its size.
  std::uint8_t* UserRecord = nullptr;
  std::uint16_t UserRecordSize = 0;
  bool OwnsUserRecord = false;
  // Record filter: a record is visible when the filter is empty or true.
  std::function<bool()> FilterFunc;
  // Called after the record pointer moves.
  std::function<void()> RelationProc;
  std::string Alias;  // at most 10 characters
  // The application's column definitions for the table viewer: when set,
  // the browse asks it for its columns, calculated texts and edit options.
  std::function<void()> DataDefinitionProc;

  // Heap budget charges of RecordBuffer and Fields while the table is open.
  platform::HeapBlock RecordBufferCharge;
  platform::HeapBlock FieldTableCharge;

  bool IsDbase2() const { return Header[0] == 0x02; }
};

}  // namespace table
