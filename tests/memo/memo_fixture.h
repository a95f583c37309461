// Fixture for the memo store tests: a memory platform with the error
// services, the table engine and the memo store started, error halting
// off, and a photo table (NAME C 10, NOTE M 10) with a memo file built
// byte by byte the way other programs write them (dBASE III: 512-byte
// blocks, the header's next free block, each memo ended by 1Ah 1Ah).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "memo/memo.h"
#include "platform/memory_platform.h"
#include "support/support.h"
#include "table/table.h"

namespace memo_test {

struct ProgramEnded {
  int exit_code;
};

inline constexpr std::size_t kBlock = 512;
inline constexpr std::size_t kHeaderLength = 32 * 3 + 1;
inline constexpr std::size_t kRecordLength = 1 + 10 + 10;
inline constexpr std::size_t kNoteOffset = 11;

inline std::uint32_t Long(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
  return value;
}

inline void PutLong(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>(value >> (8 * i) & 0xFF);
}

// A memo file holding the given memos (bytes as stored, terminator
// included), each from the next block boundary; the header names the next
// free block. Returns the file; blocks receives each memo's block.
inline std::string DbtFile(const std::vector<std::string>& memos,
                           std::vector<std::int32_t>* blocks = nullptr,
                           std::uint32_t replaced = 0) {
  std::string bytes(kBlock, '\0');
  for (const std::string& memo : memos) {
    bytes.resize((bytes.size() + kBlock - 1) / kBlock * kBlock, '\0');
    if (blocks != nullptr) blocks->push_back(static_cast<std::int32_t>(bytes.size() / kBlock));
    bytes += memo;
  }
  PutLong(bytes, 0, static_cast<std::uint32_t>((bytes.size() + kBlock - 1) / kBlock));
  PutLong(bytes, 32, replaced);
  return bytes;
}

// The stored text of a memo field: the block right-aligned in 10, or as
// given.
inline std::string NoteField(std::int32_t block) {
  if (block == 0) return std::string(10, ' ');
  const std::string number = std::to_string(block);
  return std::string(10 - number.size(), ' ') + number;
}

// A dBASE III table with memo: one record per note field text (exactly 10
// characters), named Foto1, Foto2 ...; "*" in front of a note marks the
// record deleted ("*" is not part of the note).
inline std::string PhotoTable(const std::vector<std::string>& notes) {
  std::string bytes(kHeaderLength, '\0');
  bytes[0] = static_cast<char>(0x83);
  bytes[1] = 99;
  bytes[2] = 12;
  bytes[3] = 31;
  PutLong(bytes, 4, static_cast<std::uint32_t>(notes.size()));
  bytes[8] = static_cast<char>(kHeaderLength);
  bytes[10] = static_cast<char>(kRecordLength);
  bytes.replace(32, 4, "NAME");
  bytes[32 + 11] = 'C';
  bytes[32 + 16] = 10;
  bytes.replace(64, 4, "NOTE");
  bytes[64 + 11] = 'M';
  bytes[64 + 16] = 10;
  bytes[96] = 0x0D;
  int nr = 0;
  for (std::string note : notes) {
    const bool deleted = !note.empty() && note[0] == '*';
    if (deleted) note.erase(0, 1);
    std::string name = "Foto" + std::to_string(++nr);
    name.resize(10, ' ');
    note.resize(10, ' ');
    bytes += (deleted ? "*" : " ") + name + note;
  }
  return bytes + '\x1A';
}

class MemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::StartErrorServices();
    support::SetEndProgramHook([](int exit_code) { throw ProgramEnded{exit_code}; });
    table::StartTableEngine();
    memo::StartMemoStore();
    support::DisableErrorHalt();
  }

  void TearDown() override {
    memo::MemoLines.Free();
    support::RunExitHandlers();
    support::SetEndProgramHook(nullptr);
    table::EngineHooks = {};
  }

  platform::MemoryFileSystem& files() { return platform_.memory_files(); }

  // Puts the table and its memo file and opens them in the current area.
  void Open(const std::vector<std::string>& notes, const std::string& dbt,
            const std::string& name = "FOTOS") {
    files().Put(name + ".DBF", PhotoTable(notes));
    files().Put(name + ".DBT", dbt);
    table::USE(name, nullptr, 0);
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    ASSERT_NE(memo::CurrentMemoFile(), nullptr);
  }

  std::string MemoName() { return memo::CurrentMemoFile()->Name; }

  // The stored note field of record n (1-based) of the table file.
  std::string StoredNote(int n, const std::string& name = "FOTOS.DBF") {
    return files().Get(name).substr(kHeaderLength + (n - 1) * kRecordLength + kNoteOffset, 10);
  }

  // The lines the editor got, and what it does: replace them by `lines`
  // (when given) and exit with `result`.
  void UseEditor(std::uint16_t result, std::vector<std::string> lines = {}) {
    table::EngineHooks.EditText = [this, result, lines](const std::string& options) {
      editor_options = options;
      editor_view = memo::MemoView;
      editor_editing = memo::MemoEditing;
      editor_lines.clear();
      for (std::size_t n = 1; n <= memo::MemoLineCount; ++n) {
        editor_lines.push_back(memo::MemoLines.Line(n));
      }
      if (!lines.empty()) {
        for (std::size_t n = 1; n <= lines.size(); ++n) memo::MemoLines.SetLine(n, lines[n - 1]);
        memo::MemoLineCount = static_cast<std::uint16_t>(lines.size());
      }
      memo::MemoEditResult = result;
    };
  }

  platform::MemoryPlatform platform_;
  platform::ScopedPlatform scoped_{platform_};
  std::string editor_options;
  bool editor_view = false;
  bool editor_editing = false;
  std::vector<std::string> editor_lines;
};

}  // namespace memo_test
