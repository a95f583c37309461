/*
 * Keeps the fields of nested forms in a fixed array, with level as the 1-based number of the open
 * one. ResetGetTables opens level 1, PrepareNestedGets goes up and CloseGetsLevel comes down. The
 * levels own their records, so a pointer to a record ends when its level is cleared, closed or
 * released.
 */
#include "forms/get_levels.h"

#include <array>
#include <string>

#include "platform/platform.h"
#include "support/errors.h"

namespace forms {

namespace {

// 128 far pointers, as the table of the original layout.
constexpr std::size_t kLevelTableSize = 512;

struct LevelTable {
  platform::HeapBlock table;
  std::vector<std::unique_ptr<GetRecord>> fields;
};

// Fixed slots, so a reference to a level stays valid while a nested level
// is opened above it.
std::array<LevelTable, kMaxGetLevels> levels;
int level = 0;

std::vector<std::unique_ptr<GetRecord>> no_fields;

}  // namespace

int GetsLevel() {
  return level;
}

std::vector<std::unique_ptr<GetRecord>>& CurrentGets() {
  if (level == 0) {
    // Emptied on every call, so a record added at level 0 is gone at the next one.
    no_fields.clear();
    return no_fields;
  }
  return levels[level - 1].fields;
}

GetRecord* LastGet() {
  auto& fields = CurrentGets();
  return fields.empty() ? nullptr : fields.back().get();
}

void PrepareNestedGets() {
  if (level >= kMaxGetLevels) {
    support::RaiseError(220, "GETS-Verschachtelversuch mehr als " + std::to_string(kMaxGetLevels) +
                                 " Stufen [ReadGets]");
    return;
  }
  platform::HeapBlock table;
  if (platform::Current().heap().MaxAvail() >= kLevelTableSize) {
    table = platform::HeapBlock(kLevelTableSize);
  }
  if (!table) {
    support::RaiseError(217, "Vorbereitung auf Stufe " + std::to_string(level + 1) +
                                 " verschachtelter GETS [ReadGets]");
    return;
  }
  // The slot above the open level: at level 2, levels[2] becomes level 3. Nothing was changed
  // before this point, so after an error the outer form is still the current one.
  levels[level].table = std::move(table);
  levels[level].fields.clear();
  ++level;
}

void ClearGets() {
  CurrentGets().clear();
}

bool ResetGetTables() {
  ReleaseGetTables();
  platform::HeapBlock table(kLevelTableSize);
  // Everything is released by now and level is 0, so SayGet does nothing after a failure.
  if (!table) return false;
  levels[0].table = std::move(table);
  level = 1;
  return true;
}

void ReleaseGetTables() {
  for (LevelTable& entry : levels) {
    entry.fields.clear();
    entry.table.Release();
  }
  level = 0;
}

void CloseGetsLevel() {
  if (level == 0) return;
  LevelTable& entry = levels[level - 1];
  entry.fields.clear();
  // Level 1 keeps its table and stays open for the next form.
  if (level > 1) {
    entry.table.Release();
    --level;
  }
}

}  // namespace forms
