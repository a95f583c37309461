#include "platform/key_decoder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/cp437.h"

namespace platform {
namespace {

// ---------------------------------------------------------------------------
// Key tables.
//
// Terminals report no shift state, so two stand-ins keep the BIOS keyboard
// flags useful:
//   - Shift-F12 (ESC [ 24 ; 2 ~, a key the BIOS table does not otherwise
//     use) toggles Scroll Lock and is not delivered as a key;
//   - a key with the Shift modifier sets Left Shift until the next key, a
//     key with Ctrl+Shift (;6) sets Right Shift and is delivered as its
//     Shift variant (so Ctrl+Shift+Left is "Left with Right Shift held").
// Other modifier combinations: Alt wins over Ctrl, Ctrl over Shift.
// ---------------------------------------------------------------------------

constexpr BiosKey kEscKey{0x1B, 0x01};
constexpr BiosKey kEnterKey{0x0D, 0x1C};
constexpr BiosKey kScrollLockKey{0x00, 0x88};  // Shift-F12

// Bracketed paste: the terminal wraps pasted text in these.
constexpr int kPasteStartNumber = 200;  // ESC [ 200 ~
constexpr std::string_view kPasteEndMark = "\x1B[201~";

// The BIOS scan code of the key that types each ASCII character (US layout).
struct ScanGroup {
  std::string_view chars;
  std::uint8_t scan;
};
constexpr ScanGroup kScanGroups[] = {
    {"1!", 0x02},  {"2@", 0x03}, {"3#", 0x04}, {"4$", 0x05}, {"5%", 0x06},  {"6^", 0x07},
    {"7&", 0x08},  {"8*", 0x09}, {"9(", 0x0A}, {"0)", 0x0B}, {"-_", 0x0C},  {"=+", 0x0D},
    {"qQ", 0x10},  {"wW", 0x11}, {"eE", 0x12}, {"rR", 0x13}, {"tT", 0x14},  {"yY", 0x15},
    {"uU", 0x16},  {"iI", 0x17}, {"oO", 0x18}, {"pP", 0x19}, {"[{", 0x1A},  {"]}", 0x1B},
    {"aA", 0x1E},  {"sS", 0x1F}, {"dD", 0x20}, {"fF", 0x21}, {"gG", 0x22},  {"hH", 0x23},
    {"jJ", 0x24},  {"kK", 0x25}, {"lL", 0x26}, {";:", 0x27}, {"'\"", 0x28}, {"`~", 0x29},
    {"\\|", 0x2B}, {"zZ", 0x2C}, {"xX", 0x2D}, {"cC", 0x2E}, {"vV", 0x2F},  {"bB", 0x30},
    {"nN", 0x31},  {"mM", 0x32}, {",<", 0x33}, {".>", 0x34}, {"/?", 0x35},  {" ", 0x39},
};

constexpr std::array<std::uint8_t, 128> MakeAsciiScanTable() {
  std::array<std::uint8_t, 128> table{};
  for (const ScanGroup& group : kScanGroups) {
    for (char c : group.chars) table[static_cast<std::uint8_t>(c)] = group.scan;
  }
  return table;
}
constexpr std::array<std::uint8_t, 128> kAsciiScan = MakeAsciiScanTable();

// Control bytes that are keys of their own; the other control codes 01h-1Fh
// are Ctrl + the key of '@' + code.
struct ControlKey {
  std::uint8_t byte;
  BiosKey key;
};
constexpr ControlKey kControlKeys[] = {
    {0x00, {0x00, 0x03}},  // Ctrl-@ (NUL) is the extended key 0/03h
    {0x08, {0x08, 0x0E}},  // Backspace (^H)
    {0x09, {0x09, 0x0F}},  // Tab
    {0x0A, {0x0A, 0x24}},  // ^J
    {0x0D, {0x0D, 0x1C}},  // Enter
    {0x7F, {0x08, 0x0E}},  // Backspace (DEL)
};

// The keys that come as escape sequences, with their BIOS code plain and
// with Shift, Ctrl and Alt (enhanced keyboard).
enum class Named : std::uint8_t {
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kBackTab,
  kKeypadEnter,
};
struct NamedKeyCodes {
  BiosKey plain, shift, ctrl, alt;
};
constexpr BiosKey Ext(std::uint8_t scan) {
  return {0x00, scan};
}
constexpr NamedKeyCodes kNamedKeys[] = {
    {Ext(0x48), Ext(0x48), Ext(0x8D), Ext(0x98)},           // Up
    {Ext(0x50), Ext(0x50), Ext(0x91), Ext(0xA0)},           // Down
    {Ext(0x4B), Ext(0x4B), Ext(0x73), Ext(0x9B)},           // Left
    {Ext(0x4D), Ext(0x4D), Ext(0x74), Ext(0x9D)},           // Right
    {Ext(0x47), Ext(0x47), Ext(0x77), Ext(0x97)},           // Home
    {Ext(0x4F), Ext(0x4F), Ext(0x75), Ext(0x9F)},           // End
    {Ext(0x49), Ext(0x49), Ext(0x84), Ext(0x99)},           // PgUp
    {Ext(0x51), Ext(0x51), Ext(0x76), Ext(0xA1)},           // PgDn
    {Ext(0x52), Ext(0x52), Ext(0x92), Ext(0xA2)},           // Ins
    {Ext(0x53), Ext(0x53), Ext(0x93), Ext(0xA3)},           // Del
    {Ext(0x3B), Ext(0x54), Ext(0x5E), Ext(0x68)},           // F1
    {Ext(0x3C), Ext(0x55), Ext(0x5F), Ext(0x69)},           // F2
    {Ext(0x3D), Ext(0x56), Ext(0x60), Ext(0x6A)},           // F3
    {Ext(0x3E), Ext(0x57), Ext(0x61), Ext(0x6B)},           // F4
    {Ext(0x3F), Ext(0x58), Ext(0x62), Ext(0x6C)},           // F5
    {Ext(0x40), Ext(0x59), Ext(0x63), Ext(0x6D)},           // F6
    {Ext(0x41), Ext(0x5A), Ext(0x64), Ext(0x6E)},           // F7
    {Ext(0x42), Ext(0x5B), Ext(0x65), Ext(0x6F)},           // F8
    {Ext(0x43), Ext(0x5C), Ext(0x66), Ext(0x70)},           // F9
    {Ext(0x44), Ext(0x5D), Ext(0x67), Ext(0x71)},           // F10
    {Ext(0x85), Ext(0x87), Ext(0x89), Ext(0x8B)},           // F11
    {Ext(0x86), Ext(0x88), Ext(0x8A), Ext(0x8C)},           // F12
    {Ext(0x0F), Ext(0x0F), Ext(0x0F), Ext(0x0F)},           // Shift-Tab (ESC [ Z)
    {{0x0D, 0x1C}, {0x0D, 0x1C}, {0x0A, 0x1C}, Ext(0xA6)},  // keypad Enter
};
static_assert(std::size(kNamedKeys) == static_cast<std::size_t>(Named::kKeypadEnter) + 1);

// Final bytes of CSI (ESC [ 1 ; m X) and SS3 (ESC O m X) sequences.
struct FinalKey {
  char final_byte;
  Named key;
};
constexpr FinalKey kCsiFinals[] = {
    {'A', Named::kUp},   {'B', Named::kDown}, {'C', Named::kRight},   {'D', Named::kLeft},
    {'H', Named::kHome}, {'F', Named::kEnd},  {'P', Named::kF1},      {'Q', Named::kF2},
    {'R', Named::kF3},   {'S', Named::kF4},   {'Z', Named::kBackTab},
};
constexpr FinalKey kSs3Finals[] = {
    {'A', Named::kUp},   {'B', Named::kDown}, {'C', Named::kRight},       {'D', Named::kLeft},
    {'H', Named::kHome}, {'F', Named::kEnd},  {'P', Named::kF1},          {'Q', Named::kF2},
    {'R', Named::kF3},   {'S', Named::kF4},   {'M', Named::kKeypadEnter},
};
// The keypad in application mode (ESC O p .. ESC O y and friends) types its
// characters.
struct KeypadChar {
  char final_byte;
  char typed;
};
constexpr KeypadChar kSs3Keypad[] = {
    {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'}, {'o', '/'},
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'},
    {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'}, {'X', '='},
};
// ESC [ n ~ sequences (vt220 / xterm; 1, 4, 7, 8 are the Home/End variants
// of the different terminal families).
struct TildeKey {
  int number;
  Named key;
};
constexpr TildeKey kTildeKeys[] = {
    {1, Named::kHome},   {2, Named::kInsert},   {3, Named::kDelete}, {4, Named::kEnd},
    {5, Named::kPageUp}, {6, Named::kPageDown}, {7, Named::kHome},   {8, Named::kEnd},
    {11, Named::kF1},    {12, Named::kF2},      {13, Named::kF3},    {14, Named::kF4},
    {15, Named::kF5},    {17, Named::kF6},      {18, Named::kF7},    {19, Named::kF8},
    {20, Named::kF9},    {21, Named::kF10},     {23, Named::kF11},   {24, Named::kF12},
};

// Modifier bits of the xterm parameter (value - 1).
constexpr int kModShift = 1;
constexpr int kModAlt = 2;
constexpr int kModCtrl = 4;

constexpr std::size_t kMaxParams = 16;

KeyEvent NamedKeyEvent(Named key, int modifiers) {
  const NamedKeyCodes& codes = kNamedKeys[static_cast<int>(key)];
  const bool shift = (modifiers & kModShift) != 0;
  const bool ctrl = (modifiers & kModCtrl) != 0;
  KeyEvent event;
  if (modifiers & kModAlt) {
    event.key = codes.alt;
    if (shift) event.shift_flags = kLeftShift;
  } else if (ctrl && shift) {
    event.key = codes.shift;
    event.shift_flags = kRightShift;
  } else if (ctrl) {
    event.key = codes.ctrl;
  } else if (shift) {
    event.key = codes.shift;
    event.shift_flags = kLeftShift;
  } else {
    event.key = codes.plain;
  }
  event.toggles_scroll_lock = event.key == kScrollLockKey;
  return event;
}

KeyEvent TypedEvent(std::uint8_t code) {
  return {{code, code < 0x80 ? kAsciiScan[code] : std::uint8_t{0}}};
}

// A character that arrived as UTF-8 (code: its CP437 code, or -1 when the
// code page lacks it). Only a printable code is a key as well.
KeyEvent CharacterEvent(int code) {
  if (code < 0) return {{0x00, 0x00, KeyText::kForeign}};
  const auto byte = static_cast<std::uint8_t>(code);
  if (byte < 0x20 || byte == 0x7F) return {{byte, 0x00, KeyText::kGlyph}};
  return TypedEvent(byte);
}

std::optional<BiosKey> ControlKeyFor(std::uint8_t byte) {
  for (const ControlKey& entry : kControlKeys) {
    if (entry.byte == byte) return entry.key;
  }
  if (byte < 0x20) return BiosKey{byte, kAsciiScan['@' + byte]};
  return std::nullopt;
}

// ESC followed by a key: the Alt key of the same physical key.
std::optional<BiosKey> AltKeyFor(std::uint8_t byte) {
  if (byte == 0x08 || byte == 0x7F) return Ext(0x0E);
  if (byte == 0x09) return Ext(0xA5);
  if (byte == 0x0D) return Ext(0x1C);
  if (byte <= 0x20 || byte >= 0x7F) return std::nullopt;
  const std::uint8_t scan = kAsciiScan[byte];
  if (scan >= 0x02 && scan <= 0x0D) return Ext(static_cast<std::uint8_t>(scan + 0x76));
  return Ext(scan);
}

// "a;b" as at most two numbers; an empty field is absent. False for
// anything else (private markers, intermediates, a third field).
bool ParseParams(std::string_view text, int& first, int& second) {
  if (text.find_first_not_of("0123456789;") != std::string_view::npos) return false;
  first = -1;
  second = -1;
  int* target = &first;
  std::size_t pos = 0;
  for (int field = 0; field < 2 && pos <= text.size(); ++field) {
    const std::size_t end = std::min(text.find(';', pos), text.size());
    const std::string_view part = text.substr(pos, end - pos);
    if (!part.empty()) {
      const auto result = std::from_chars(part.data(), part.data() + part.size(), *target);
      if (result.ec != std::errc() || result.ptr != part.data() + part.size()) return false;
    }
    pos = end + 1;
    target = &second;
  }
  return pos > text.size();
}

// The modifier bits of an xterm modifier parameter (absent = none).
std::optional<int> ModifierBits(int value) {
  if (value == -1) return 0;
  if (value < 1 || value > 16) return std::nullopt;
  return (value - 1) & (kModShift | kModAlt | kModCtrl);
}

}  // namespace

void KeyDecoder::Feed(std::uint8_t byte, std::vector<KeyEvent>& out) {
  switch (state_) {
    case State::kGround:
      Restart(byte, out);
      return;
    case State::kEscape:
      if (byte == 0x1B) {
        out.push_back({kEscKey});
        return;
      }
      params_.clear();
      if (byte == '[') {
        state_ = State::kCsi;
      } else if (byte == 'O') {
        state_ = State::kSs3;
      } else {
        state_ = State::kGround;
        if (const auto key = AltKeyFor(byte)) out.push_back({*key});
      }
      return;
    case State::kCsi:
      if (byte == '[' && params_.empty()) {
        state_ = State::kLinuxFKey;
      } else if (byte >= 0x20 && byte <= 0x3F) {
        params_.push_back(static_cast<char>(byte));
        if (params_.size() > kMaxParams) state_ = State::kCsiDiscard;
      } else if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::kGround;
        FinishCsi(byte, out);
      } else {
        state_ = State::kGround;
        Ground(byte, out);
      }
      return;
    case State::kCsiDiscard:
      if (byte >= 0x20 && byte <= 0x3F) return;
      state_ = State::kGround;
      if (byte < 0x40 || byte > 0x7E) Ground(byte, out);
      return;
    case State::kLinuxFKey:
      state_ = State::kGround;
      if (byte >= 'A' && byte <= 'E') {
        out.push_back(
            NamedKeyEvent(static_cast<Named>(static_cast<int>(Named::kF1) + byte - 'A'), 0));
      } else if (byte < 0x20 || byte > 0x7E) {
        Ground(byte, out);
      }
      return;
    case State::kSs3:
      if (byte >= '0' && byte <= '9' && params_.size() < 2) {
        params_.push_back(static_cast<char>(byte));
      } else if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::kGround;
        FinishSs3(byte, out);
      } else {
        state_ = State::kGround;
        if (byte < 0x20 || byte > 0x7E) Ground(byte, out);
      }
      return;
    case State::kUtf8:
      if ((byte & 0xC0) != 0x80) {
        state_ = State::kGround;
        Restart(byte, out);
        return;
      }
      code_point_ = (code_point_ << 6) | (byte & 0x3F);
      if (--utf8_remaining_ > 0) return;
      state_ = State::kGround;
      if (code_point_ < min_code_point_) return;  // overlong: not a character
      Emit(CharacterEvent(UnicodeToCp437(code_point_)), out);
      return;
    case State::kPasteEnd:
      PasteEndByte(byte, out);
      return;
  }
}

void KeyDecoder::Restart(std::uint8_t byte, std::vector<KeyEvent>& out) {
  if (pasting_) {
    PasteByte(byte, out);
  } else {
    Ground(byte, out);
  }
}

void KeyDecoder::Emit(KeyEvent event, std::vector<KeyEvent>& out) {
  if (pasting_) {
    event.key.pasted = true;
    event.key.paste_start = std::exchange(paste_started_, false);
  }
  out.push_back(event);
}

void KeyDecoder::Ground(std::uint8_t byte, std::vector<KeyEvent>& out) {
  if (byte == 0x1B) {
    state_ = State::kEscape;
  } else if (const auto key = ControlKeyFor(byte)) {
    out.push_back({*key});
  } else if (byte < 0x80) {
    out.push_back(TypedEvent(byte));
  } else {
    // Any byte that starts no character (a stray continuation byte, C0h,
    // C1h, F5h-FFh) is dropped.
    StartUtf8(byte);
  }
}

void KeyDecoder::StartUtf8(std::uint8_t byte) {
  if (byte >= 0xC2 && byte <= 0xDF) {
    code_point_ = byte & 0x1F;
    utf8_remaining_ = 1;
    min_code_point_ = 0x80;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    code_point_ = byte & 0x0F;
    utf8_remaining_ = 2;
    min_code_point_ = 0x800;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    code_point_ = byte & 0x07;
    utf8_remaining_ = 3;
    min_code_point_ = 0x10000;
  } else {
    return;
  }
  state_ = State::kUtf8;
}

// Pasted text is characters only: line ends become Enter (the reader
// decides what a line end is), the other control bytes are dropped, an ESC
// may begin the end mark.
void KeyDecoder::PasteByte(std::uint8_t byte, std::vector<KeyEvent>& out) {
  const bool after_cr = std::exchange(after_cr_, byte == '\r');
  if (byte == 0x1B) {
    state_ = State::kPasteEnd;
    end_matched_ = 1;
  } else if (byte == '\r' || (byte == '\n' && !after_cr)) {
    Emit({kEnterKey}, out);
  } else if (byte >= 0x20 && byte < 0x7F) {
    Emit(TypedEvent(byte), out);
  } else if (byte >= 0x80) {
    StartUtf8(byte);
  }
}

void KeyDecoder::PasteEndByte(std::uint8_t byte, std::vector<KeyEvent>& out) {
  if (byte == static_cast<std::uint8_t>(kPasteEndMark[end_matched_])) {
    if (++end_matched_ < kPasteEndMark.size()) return;
    state_ = State::kGround;
    pasting_ = false;
    return;
  }
  // Not the end mark: what followed the ESC (a control byte, dropped) was
  // pasted text.
  state_ = State::kGround;
  for (const char held : kPasteEndMark.substr(1, end_matched_ - 1)) {
    PasteByte(static_cast<std::uint8_t>(held), out);
  }
  PasteByte(byte, out);
}

void KeyDecoder::FinishCsi(std::uint8_t final_byte, std::vector<KeyEvent>& out) {
  int first = 0;
  int second = 0;
  if (!ParseParams(params_, first, second)) return;
  if (final_byte == '~' && first == kPasteStartNumber && second == -1) {
    pasting_ = true;
    paste_started_ = true;
    after_cr_ = false;
    return;
  }
  const auto modifiers = ModifierBits(second);
  if (!modifiers) return;
  if (final_byte == '~') {
    for (const TildeKey& entry : kTildeKeys) {
      if (entry.number == first) {
        out.push_back(NamedKeyEvent(entry.key, *modifiers));
        return;
      }
    }
    return;
  }
  if (first != -1 && first != 1) return;
  for (const FinalKey& entry : kCsiFinals) {
    if (entry.final_byte == static_cast<char>(final_byte)) {
      out.push_back(NamedKeyEvent(entry.key, *modifiers));
      return;
    }
  }
}

void KeyDecoder::FinishSs3(std::uint8_t final_byte, std::vector<KeyEvent>& out) {
  int value = -1;
  if (!params_.empty()) std::from_chars(params_.data(), params_.data() + params_.size(), value);
  const auto modifiers = ModifierBits(value);
  if (!modifiers) return;
  for (const FinalKey& entry : kSs3Finals) {
    if (entry.final_byte == static_cast<char>(final_byte)) {
      out.push_back(NamedKeyEvent(entry.key, *modifiers));
      return;
    }
  }
  for (const KeypadChar& entry : kSs3Keypad) {
    if (entry.final_byte == static_cast<char>(final_byte)) {
      out.push_back(TypedEvent(static_cast<std::uint8_t>(entry.typed)));
      return;
    }
  }
}

void KeyDecoder::Expire(std::vector<KeyEvent>& out) {
  if (pasting_) return;
  switch (state_) {
    case State::kEscape:
      out.push_back({kEscKey});
      break;
    case State::kCsi:
      if (params_.empty()) out.push_back({*AltKeyFor('[')});
      break;
    case State::kSs3:
      if (params_.empty()) out.push_back({*AltKeyFor('O')});
      break;
    default:
      break;
  }
  state_ = State::kGround;
}

}  // namespace platform
