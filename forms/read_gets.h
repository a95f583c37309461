// ReadGets: the editing loop over the GET fields of the current nesting
// level. The user edits field by field; each value is checked and written
// back into its variable when its field is left, and GetsExitCode tells how
// the form was left.
#pragma once

#include <bitset>
#include <cstdint>

#include "table/search.h"

namespace forms {

// How the last form was left: 0 confirmed (^W, Ctrl-End, leaving the last
// field forwards, a key of GetsExitKeys), 1 ^Q, 2 Esc, FEh left upwards
// (before the first field, PgUp), FFh PgDn.
inline std::uint8_t GetsExitCode = 0;
inline constexpr std::uint8_t kGetsConfirmed = 0;
inline constexpr std::uint8_t kGetsQuit = 1;
inline constexpr std::uint8_t kGetsEscape = 2;
inline constexpr std::uint8_t kGetsUp = 0xFE;
inline constexpr std::uint8_t kGetsPageDown = 0xFF;

// The key code that ended the last form (after the translation of extended
// keys; a key of GetsExitKeys as its scan code + 80h). The table engine's
// search and the browse report through the same variable.
using table::GetsExitKey;
// Function keys (F1 ... Alt-F10) that end a form, entered as scan code +
// 80h.
inline std::bitset<256> GetsExitKeys;

// Up, Down and Right do not leave the field.
inline bool ConfineToField = false;
// Whether Esc may break off long work of the table engine (packing, the
// sequential search); the engine reads it through its GetsEscapeOn slot.
inline bool GetsEscapeOn = false;

// Set by a validation procedure to choose the field (1-based) the form goes
// on with; 0 (as ReadGets sets it before the call) keeps the move the key
// asked for.
inline int SGNextField = 0;

// Edits the fields of the current level, then releases them, closes a
// nested level and restores the cursor shape. Nothing but that closing
// when the level has no fields.
void ReadGets();

}  // namespace forms
