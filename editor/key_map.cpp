/*
 * Fills the tables that turn keys into command numbers. SetDefaultKeyMap clears them and enters
 * the two lists here through Bind, which can also lay single bindings over the existing ones
 * later. Row and PrefixColumn turn the keys of a binding into table positions; ReadEditorKey looks
 * second keys up through the same PrefixColumn, so both sides must agree.
 */
#include "editor/key_map.h"

#include "editor/block_keys.h"
#include "editor/commands.h"

namespace editor {
namespace {

// The classic control-key bindings; a second key is a letter.
constexpr ControlBinding kControlBindings[] = {
    {'A', 0, kWordLeft},
    {'C', 0, kPageDown},
    {'D', 0, kCharRight},
    {'E', 0, kLineUp},
    {'F', 0, kWordRight},
    {'G', 0, kDeleteChar},
    {'H', 0, kBackspace},
    {'I', 0, kTab},
    {'M', 0, kNewLine},
    {'N', 0, kSplitLine},
    {'P', 0, kLiteralNext},
    {'R', 0, kPageUp},
    {'S', 0, kCharLeft},
    {'T', 0, kDeleteWord},
    {'V', 0, kToggleInsert},
    {'W', 0, kLeaveSaving},
    {'X', 0, kLineDown},
    {'Y', 0, kDeleteLine},
    {'[', 0, kEscape},
    {'K', 'D', kLeaveSaving},
    {'K', 'Q', kLeaveAsking},
    {'K', 'S', kSave},
    {'Q', 'S', kLineStart},
    {'Q', 'D', kLineEnd},
    {'Q', 'R', kTextStart},
    {'Q', 'C', kTextEnd},
    // Options, printing, reformatting.
    {'O', 'W', kToggleWrap},
    {'O', 'R', kAskWrapWidth},
    {'B', 0, kReformat},
    {'K', 'P', kPrintBlock},
};
// Keys that are prefixes: column 0 stays 0.
constexpr char kPrefixes[] = {'K', 'Q', 'O'};

// The codes are BIOS scan codes, in which Shift and Ctrl combinations have numbers of their own:
// F1 is 0x3B, Shift+F1 0x54.
constexpr ExtendedBinding kExtendedBindings[] = {
    {0x4B, kCharLeft},
    {0x4D, kCharRight},
    {0x48, kLineUp},
    {0x50, kLineDown},
    {0x73, kWordLeft},
    {0x74, kWordRight},
    {0x49, kPageUp},
    {0x51, kPageDown},
    {0x47, kLineStart},
    {0x4F, kLineEnd},
    {0x84, kTextStart},
    {0x77, kTextStart},
    {0x76, kTextEnd},
    {0x52, kToggleInsert},
    {0x53, kDeleteChar},
    {0x75, kLeaveCtrlEnd},
    {0x2D, kLeaveSaving},
    {0x10, kLeaveAsking},
    {0x3C, kSave},
    {0x3D, kLoadFile},
    // F1, Alt+H, Shift+F1, Shift+F2, Shift+F3, F6, Shift+F6.
    {0x3B, kHelp},
    {0x23, kHelp},
    {0x54, kAskHelpFile},
    {0x55, kAskDirectory},
    {0x56, kAskExtension},
    {0x40, kPrintText},
    {0x59, kPrinterSettings},
};

// 'A' (65) gives row 0 and '[' (91) the last row, 26; 'M' gives 12, the row of Enter, whose code
// is 13. Lower-case letters would fall outside the table.
constexpr int Row(char key) {
  return key - '@' - 1;
}

}  // namespace

void SetDefaultKeyMap() {
  ControlKeys = {};
  ExtendedKeys = {};
  KeyProcs = {};
  UnboundKeyProc = nullptr;
  // Order matters: column 0 is first marked unbound in every row, then set back for the prefixes,
  // because ReadEditorKey waits for a second key only where it finds kNoCommand there.
  for (ControlTable::value_type& row : ControlKeys) row[0] = kUnbound;
  for (const char prefix : kPrefixes) ControlKeys[Row(prefix)][0] = kNoCommand;
  Bind(kControlBindings, kExtendedBindings);
  SetBlockKeys();
}

void Bind(std::span<const ControlBinding> control, std::span<const ExtendedBinding> extended) {
  // A second key must be one PrefixColumn knows: a digit gives column 0 and would overwrite the
  // entry of the key alone.
  for (const ControlBinding& b : control) {
    ControlKeys[Row(b.key)][b.second == 0 ? 0 : PrefixColumn(static_cast<std::uint8_t>(b.second))] =
        b.command;
  }
  for (const ExtendedBinding& b : extended) ExtendedKeys[b.scan] = b.command;
}

// 'd', 'D' and ^D (code 4) all give column 4.
int PrefixColumn(std::uint8_t second) {
  if (second >= 'a' && second <= 'z') second = static_cast<std::uint8_t>(second - 'a' + 'A');
  if (second >= 'A' && second <= '[') return second - '@';
  if (second >= 1 && second <= 27) return second;
  return 0;
}

}  // namespace editor
