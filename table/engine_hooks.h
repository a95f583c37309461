// The procedure table between the table engine and the optional modules.
// The index engine, the memo store and the text editor are never called
// directly: their start-ups fill these slots, and the engine (and the
// browse and form-input modules) call a slot only when it is filled. The
// engine puts some of its own routines here for the index engine. An
// empty slot means the module is absent.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace table {

// Computes the key of the table's current record (the application's key
// procedure of an index).
using KeyFunction = std::function<std::string()>;

struct EngineHookTable {
  // Index engine. Order slots are 1-based; slot 1 is the controlling index.
  std::function<bool()> IxActive;  // the current area has a controlling index
  std::function<void()> IxSync;    // position the controlling index on RecNo
  std::function<std::int32_t()> IxNext;
  std::function<std::int32_t()> IxPrev;
  std::function<std::int32_t()> IxFirst;
  std::function<std::int32_t()> IxLast;
  std::function<bool()> IxEof;
  std::function<bool()> IxBof;
  std::function<void()> IxAppendKeys;  // add the new record's keys to every index
  std::function<std::string(std::uint8_t order)> IxFileName;
  std::function<void()> IxRefreshKeys;  // remember the current record's keys
  std::function<void()> IxReplaceKeys;  // move the rewritten record's keys
  // Marks every index of the current area unfinished on disk before the
  // table changes a record, so that a program killed before the keys follow
  // leaves indexes the next opening refuses (and the start-up rebuilds).
  // An index an earlier failure left damaged is rebuilt first, which goes
  // through the table's records.
  std::function<void()> IxMarkChanging;
  // A change the table took back could not be undone in its file, so the
  // record no longer matches its keys: every index of the current area
  // stays marked unfinished and is rebuilt at its next opening.
  std::function<void()> IxMarkDamaged;
  std::function<KeyFunction(std::uint8_t order)> IxKeyFunction;
  std::function<void()> IxSetBof;
  std::function<void()> IxSetEof;
  bool* IxFoundFlag = nullptr;       // the index engine's FoundFlag
  std::function<void()> IxReindex;   // rebuild every index of the current area
  std::function<void()> IxCloseAll;  // close every index of the current area
  std::function<bool(std::uint8_t order)> IxAscending;
  std::function<bool(std::uint8_t order)> IxSoundex;

  // This engine, for the index engine.
  std::function<void()> DbReadNext;
  std::function<bool()> DbEof;
  std::function<void()> DbReadFirst;
  std::function<std::int32_t()> DbRecNo;
  std::function<void()> DbError;  // the error screen and the end of the program
  std::function<void(std::int32_t record)> DbGoRecord;
  std::function<std::string()> DbTableName;
  std::function<bool()> DbRecordVisible;
  std::function<std::int32_t()> DbRecCount;
  std::function<void()> DbTick;
  std::function<std::function<void()>()> DbGetRelation;
  std::function<void(std::function<void()>)> DbSetRelation;

  // Memo store.
  std::function<void()> MemoPack;
  std::function<void(const std::string& table_name_without_extension)> MemoOpen;
  std::function<void()> MemoClose;
  std::function<std::int32_t(std::uint8_t source_area, std::int32_t block)> MemoCopy;
  std::function<void(const std::string& file_name)> MemoCreate;
  std::function<std::int32_t(const std::string& text)> MemoWriteText;
  std::function<void(std::int32_t& block, const std::string& options)> MemoEdit;

  // Text editor.
  std::function<void(const std::string& command)> EditText;

  // Form input: whether Esc may break off long work (the Esc option of
  // ReadGets), and the row of one-line messages (MessageRow).
  std::function<bool()> GetsEscapeOn;
  std::function<std::uint8_t()> MessageRow;
};

inline EngineHookTable EngineHooks;

// Called for every accepted match of Search while the found record is
// current.
inline std::function<void()> SearchMatchProc;
// Called on every record read with the number of the record being read
// (the progress display advances).
inline std::function<void(std::int32_t record)> ProgressHook;

inline bool TableEnginePresent = false;
// Set by the index engine's start-up; index slots are called only then.
inline bool IndexModulePresent = false;

// Whether the current move, append or replace follows a controlling index:
// the index engine is present and reports one for the current area.
bool Indexed();

}  // namespace table
