// Fixture for the index tests: a memory platform and a small table that
// stands in for the table engine behind the Db* slots of EngineHooks (its
// records are plain texts; the key function reads the current one), so
// the tree, its navigation and its maintenance are tested on their own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "index/index.h"
#include "platform/memory_platform.h"
#include "support/country.h"
#include "support/errors.h"
#include "table/engine_hooks.h"
#include "table/work_areas.h"

namespace index_test {

inline std::int32_t Long(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes.at(at + i));
  return static_cast<std::int32_t>(v);
}

struct FakeTable {
  std::string name = "/KAMBRI.DBF";
  std::vector<std::string> records;  // record n is records[n - 1]
  std::set<std::int32_t> hidden;     // invisible records
  std::int32_t recno = 0;
  bool open = true;

  std::int32_t Count() const { return static_cast<std::int32_t>(records.size()); }
  // The current record's text, blank past the end.
  std::string Current() const {
    if (recno >= 1 && recno <= Count()) return records[static_cast<std::size_t>(recno - 1)];
    return std::string(records.empty() ? 0 : records[0].size(), ' ');
  }
};

class IndexTest : public ::testing::Test {
 protected:
  IndexTest() {
    support::DisableErrorHalt();
    support::ErrorResult = 0;
    support::ErrorContext.clear();
    support::DateStyle = 5;
    table::EngineHooks = table::EngineHookTable{};
    table::CurrentArea = 1;
    auto& hooks = table::EngineHooks;
    hooks.DbRecCount = [this] { return table_.open ? table_.Count() : 0; };
    hooks.DbRecNo = [this] { return table_.recno; };
    hooks.DbGoRecord = [this](std::int32_t n) {
      table_.recno = n > table_.Count() ? table_.Count() + 1 : n;
    };
    hooks.DbTableName = [this] { return table_.open ? table_.name : std::string(); };
    hooks.DbRecordVisible = [this] { return table_.hidden.count(table_.recno) == 0; };
    ndx::StartIndexEngine();
  }
  ~IndexTest() override {
    for (int area = 1; area <= 30; ++area) ndx::CloseAreaIndexes(area);
    table::EngineHooks = table::EngineHookTable{};
    table::IndexModulePresent = false;
  }

  platform::MemoryFileSystem& files() { return platform_.memory_files(); }

  // Key: the record text.
  ndx::KeyFunction TextKey() {
    return [this] { return table_.Current(); };
  }

  void SetRecords(std::vector<std::string> records) {
    table_.records = std::move(records);
    table_.recno = table_.records.empty() ? 0 : 1;
  }

  // Appends a record as the table engine does and lets the index follow.
  void AppendRecord(const std::string& text) {
    table_.records.push_back(text);
    table_.recno = table_.Count();
    table::EngineHooks.IxAppendKeys();
  }
  // Changes the current record and lets the index follow.
  void ReplaceRecord(std::int32_t n, const std::string& text) {
    table_.recno = n;
    table::EngineHooks.IxRefreshKeys();
    table_.records[static_cast<std::size_t>(n - 1)] = text;
    table::EngineHooks.IxReplaceKeys();
    table::EngineHooks.IxRefreshKeys();
  }

  // Record numbers in index order, from IxFirst by IxNext.
  std::vector<std::int32_t> Ordered() {
    std::vector<std::int32_t> order;
    auto& hooks = table::EngineHooks;
    std::int32_t r = hooks.IxFirst();
    if (r == 0) return order;
    for (;;) {
      order.push_back(r);
      const std::int32_t next = hooks.IxNext();
      if (hooks.IxEof() || next == r) break;
      r = next;
    }
    return order;
  }
  std::vector<std::int32_t> Reversed() {
    std::vector<std::int32_t> order;
    auto& hooks = table::EngineHooks;
    std::int32_t r = hooks.IxLast();
    if (r == 0) return order;
    for (;;) {
      order.push_back(r);
      const std::int32_t prev = hooks.IxPrev();
      if (hooks.IxBof() || prev == r) break;
      r = prev;
    }
    return order;
  }

  platform::MemoryPlatform platform_;
  platform::ScopedPlatform scoped_{platform_};
  FakeTable table_;
};

}  // namespace index_test
