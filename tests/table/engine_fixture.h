// Fixture for the work-area, navigation and record-change tests: a memory
// platform with the error services and the table engine started, error
// halting off, and a small photo table (NAME C 10, NR N 4, NOTE M) built
// byte by byte, bound to a typed record built in code.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/memory_platform.h"
#include "support/support.h"
#include "table/table.h"
#include "table_fixture.h"

namespace table_test {

struct ProgramEnded {
  int exit_code;
};

// The typed record of the photo table: deleted flag, NAME (length byte +
// 10), NR (32-bit), NOTE (32-bit block number).
class PhotoRecord {
 public:
  static constexpr std::uint16_t kSize = 1 + 11 + 4 + 4;

  std::uint8_t* data() { return bytes_.data(); }
  bool deleted() const { return bytes_[0] != 0; }
  std::string name() const { return table::ReadTextSlot(bytes_.data() + 1, 10); }
  void set_name(const std::string& name) { table::WriteTextSlot(bytes_.data() + 1, 10, name); }
  std::int32_t nr() const { return table::ReadInt32Slot(bytes_.data() + 12); }
  void set_nr(std::int32_t nr) { table::WriteInt32Slot(bytes_.data() + 12, nr); }
  std::int32_t note() const { return table::ReadInt32Slot(bytes_.data() + 16); }
  void set_note(std::int32_t block) { table::WriteInt32Slot(bytes_.data() + 16, block); }

 private:
  std::vector<std::uint8_t> bytes_ = std::vector<std::uint8_t>(kSize, 0);
};

inline const std::vector<table::FieldDesc> kPhotoFields = {
    {"NAME", 'C', 10, 0, 0}, {"NR", 'N', 4, 0, 0}, {"NOTE", 'M', 10, 0, 0}};
inline constexpr std::size_t kPhotoHeaderLength = 32 * 4 + 1;
inline constexpr std::size_t kPhotoRecordLength = 1 + 10 + 4 + 10;

// One stored record: "*" for deleted, the name blank-padded, the number
// right-aligned, the memo field blank.
inline std::string PhotoImage(int nr, bool deleted = false, const std::string& name = "") {
  std::string number = std::to_string(nr);
  std::string text = name.empty() ? "Foto" + number : name;
  text.resize(10, ' ');
  return (deleted ? "*" : " ") + text + std::string(4 - number.size(), ' ') + number +
         std::string(10, ' ');
}

// The photo table with records NR 1..count, those listed in `deleted`
// marked, header count `count`, end marker.
inline std::string PhotoTable(int count, const std::vector<int>& deleted = {}) {
  std::string bytes = Dbase3Table(kPhotoFields, 0, static_cast<unsigned>(count));
  bytes.pop_back();
  bytes[0] = static_cast<char>(0x83);
  for (int nr = 1; nr <= count; ++nr) {
    const bool marked = std::find(deleted.begin(), deleted.end(), nr) != deleted.end();
    bytes += PhotoImage(nr, marked);
  }
  return bytes + '\x1A';
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::StartErrorServices();
    support::SetEndProgramHook([](int exit_code) { throw ProgramEnded{exit_code}; });
    table::StartTableEngine();
    support::DisableErrorHalt();
    support::DateStyle = 0;
    support::FourDigitYears = false;
  }

  void TearDown() override {
    support::RunExitHandlers();
    support::SetEndProgramHook(nullptr);
    table::EngineHooks = {};
    table::IndexModulePresent = false;
    table::ProgressHook = nullptr;
  }

  platform::MemoryFileSystem& files() { return platform_.memory_files(); }

  // Puts the photo table as name and opens it in the current area.
  void OpenPhotos(int count, const std::vector<int>& deleted = {},
                  const std::string& name = "FOTOS.DBF") {
    files().Put(name, PhotoTable(count, deleted));
    table::USE(name, record_.data(), PhotoRecord::kSize);
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  }

  // Whether nobody holds the file open (an exclusive open succeeds).
  bool IsClosed(const std::string& name) {
    platform::FileHandle h = platform::kNoHandle;
    if (files().Open(name, platform::Access::kRead, platform::Share::kExclusive, h) != 0)
      return false;
    files().Close(h);
    return true;
  }

  table::WorkArea& Area() { return *table::CurrentWorkArea(); }

  // The stored record n of the table file (1-based).
  std::string StoredRecord(const std::string& name, int n) {
    return files().Get(name).substr(kPhotoHeaderLength + (n - 1) * kPhotoRecordLength,
                                    kPhotoRecordLength);
  }

  // The file is HeaderLength + n x RecordLength + 1 bytes, ends with the
  // end marker and its header count is n.
  void ExpectConsistent(const std::string& name, unsigned n) {
    const std::string bytes = files().Get(name);
    ASSERT_EQ(bytes.size(), kPhotoHeaderLength + n * kPhotoRecordLength + 1);
    EXPECT_EQ(bytes.back(), '\x1A');
    EXPECT_EQ(Long(bytes, 4), n);
  }

  platform::MemoryPlatform platform_;
  platform::ScopedPlatform scoped_{platform_};
  PhotoRecord record_;
};

}  // namespace table_test
