// USE: opening a table into the current work area. Every failure after the
// table file was opened closes it again and leaves the area free, so that a
// refused USE holds no file and no memory.
#include "table/use.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "support/errors.h"
#include "support/text.h"
#include "table/area_slots.h"
#include "table/dbf.h"
#include "table/engine_hooks.h"
#include "table/field_access.h"
#include "table/file_names.h"
#include "table/navigation.h"
#include "table/work_areas.h"

namespace table {
namespace {

constexpr int kNoVirtualFiles = 1101;
// Also raised when the alias is already in use in another area.
constexpr int kBadBuffer = 220;
constexpr int kAlreadyOpen = 214;
constexpr int kNoMemory = 217;
constexpr int kSizeMismatch = 216;
constexpr std::size_t kMaxAlias = 10;

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string TrimBoth(std::string_view text) {
  std::string trimmed = support::TrimRight(text);
  trimmed.erase(0, std::min(trimmed.find_first_not_of(' '), trimmed.size()));
  return trimmed;
}

// The option words of the command: trimmed, a-z upper-cased, one blank at the
// end and no two blanks in a row.
std::string NormalisedCommand(const std::string& trimmed) {
  std::string command;
  // The added blank lets an option word be looked for with a blank on both sides, even at the end:
  // "cust  alias c1" becomes "CUST ALIAS C1 ".
  for (char c : trimmed + ' ') {
    if (c == ' ' && !command.empty() && command.back() == ' ') continue;
    command.push_back(Upper(c));
  }
  return command;
}

std::string AliasOption(const std::string& command) {
  constexpr std::string_view kAliasWord = " ALIAS ";
  // In "CUST ALIAS C1 " the word is found at 4 and the name read from 11 on. With no name after it
  // the result is empty, and USE falls back to the file name.
  const std::size_t at = command.find(kAliasWord);
  if (at == std::string::npos) return {};
  std::string alias = command.substr(at + kAliasWord.size(), kMaxAlias);
  return alias.substr(0, alias.find(' '));
}

std::size_t LastComponentStart(std::string_view name) {
  const std::size_t separator = name.find_last_of("\\/");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

// The table's file name: the first word of the command as written, its last
// path component in capitals (the directory part keeps its case), expanded
// to a full path, ".DBF" added when it has no extension.
std::string TableFileName(const std::string& trimmed) {
  std::string name = trimmed.substr(0, trimmed.find(' '));
  for (std::size_t i = LastComponentStart(name); i < name.size(); ++i) name[i] = Upper(name[i]);
  return support::DefaultExtension(platform::Current().files().FullPath(name), "DBF");
}

// The default alias, cut to kMaxAlias characters: the stem \DATA\CUSTOMERLIST gives CUSTOMERLI.
std::string BaseName(const std::string& file_name) {
  const std::string stem = NameWithoutExtension(file_name);
  return stem.substr(LastComponentStart(stem), kMaxAlias);
}

bool SameFile(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Upper(x) == Upper(y); });
}

bool OpenElsewhere(const std::string& file_name) {
  for (int n = 1; n <= kAreaCount; ++n) {
    const WorkArea* area = AreaTable(n);
    if (n != CurrentArea && area != nullptr && SameFile(area->FileName, file_name)) return true;
  }
  return false;
}

// The current area already carries the alias under test when this runs, so it must be left out or
// a table would collide with itself.
bool AliasElsewhere(const std::string& alias) {
  for (int n = 1; n <= kAreaCount; ++n) {
    const WorkArea* area = AreaTable(n);
    if (n != CurrentArea && area != nullptr && area->Alias == alias) return true;
  }
  return false;
}

// Closes the half-opened table, frees the area and raises the error.
void Refuse(AreaSlot& slot, int code, const std::string& text) {
  // The file is closed first because resetting the slot destroys the WorkArea that CloseDbf needs.
  // The reset also drops the record buffer and the heap charges. The caller's reference to the
  // area dangles from then on, so it must return at once.
  CloseDbf(*slot.area);
  slot = AreaSlot{};
  support::RaiseError(code, text);
}

}  // namespace

void USE(std::string_view command_text, void* record, std::uint16_t size) {
  // Cleared so that the tests after CloseArea and OpenDbf see only errors raised during this call.
  support::ErrorResult = 0;
  CloseArea();
  if (support::ErrorResult != 0) return;
  const std::string trimmed = TrimBoth(command_text);
  if (trimmed.empty()) return;
  const std::string command = NormalisedCommand(trimmed);
  const std::string size_text = "[USE(" + command + ",<@Buffer>,<size>)]";

  if (command.find("LINKED LIST") != std::string::npos ||
      command.find("VIRTUAL FILE") != std::string::npos) {
    support::RaiseError(kNoVirtualFiles, size_text);
    return;
  }
  // Both or neither: a record with size 0 and a null record with a size are refused alike.
  if ((record == nullptr) != (size == 0)) {
    support::RaiseError(kBadBuffer, "Puffer ist NIL oder Größe ist Null beim Öffnen von "_cp437 +
                                        command + " [USE]");
    return;
  }

  // Filled as a local first, so that the area's slot is not touched until the file is open. Up to
  // then a failure cannot go through Refuse, which relies on slot.area being set.
  WorkArea opened;
  opened.FileName = TableFileName(trimmed);
  std::string alias = AliasOption(command);
  if (alias.empty()) alias = BaseName(opened.FileName);
  if (OpenElsewhere(opened.FileName)) {
    support::RaiseError(kAlreadyOpen,
                        "Datei: " + opened.FileName + " bereits benützt. [USE]"_cp437);
    return;
  }
  OpenDbf(opened);
  if (support::ErrorResult != 0) return;

  if (platform::Current().heap().MaxAvail() < sizeof(WorkArea)) {
    CloseDbf(opened);
    support::RaiseError(kNoMemory, size_text);
    return;
  }
  AreaSlot& slot = Slot(CurrentArea);
  slot.descriptor_charge = platform::HeapBlock(sizeof(WorkArea));
  slot.area = std::make_unique<WorkArea>(std::move(opened));
  WorkArea& area = *slot.area;
  area.Alias = alias;

  const std::uint16_t record_size = UserRecordSizeFor(area);
  if (record == nullptr) {
    // The engine's own record takes the size the fields need, so the size comparison below can
    // only fail for a caller's record.
    size = record_size;
    // At least one byte more than the record must be free: for a record of 200 bytes, 200
    // available are refused and 201 accepted.
    if (platform::Current().heap().MaxAvail() <= size) {
      return Refuse(slot, kNoMemory, "[USE(" + command + ",NIL,0)]");
    }
    slot.owned_record_charge = platform::HeapBlock(size);
    slot.owned_record.assign(size, 0);
    // UserRecord will point into this buffer, so it must not be resized while the table is open.
    record = slot.owned_record.data();
    area.OwnsUserRecord = true;
  }
  if (record_size != size) {
    return Refuse(slot, kSizeMismatch,
                  "Ungleiche Puffer- und Datensatzgröße der Datenbank: "_cp437 + area.FileName +
                      " [USE]\n\rRecord Size=" + std::to_string(record_size) +
                      ", Buffer Size=" + std::to_string(size));
  }
  area.UserRecord = static_cast<std::uint8_t*>(record);
  area.UserRecordSize = size;
  if (AliasElsewhere(area.Alias)) {
    return Refuse(slot, kBadBuffer,
                  "Alias Name \"" + area.Alias + "\" bereits benützt. [USE]"_cp437);
  }

  // Without records there is nothing to go to, so the typed record is zeroed before ClearRecord
  // runs and both end flags are set. Either branch needs UserRecord and its size bound beforehand.
  if (area.RecordCount <= 0) {
    std::memset(area.UserRecord, 0, area.UserRecordSize);
    ClearRecord(area);
    area.AtEOF = area.AtBOF = true;
  } else {
    GoTop();
  }
  // Runs last, when the table is fully bound; without an installed hook a table with memos is
  // opened all the same.
  if (area.HasMemo && EngineHooks.MemoOpen)
    EngineHooks.MemoOpen(NameWithoutExtension(area.FileName));
}

}  // namespace table
