/*
 * Lets the user edit the fields of the current level one after another and closes that level at
 * the end. ReadGets shows the fields, picks the next one that may be entered and runs a
 * FieldEditor on it; the FieldResult that comes back moves the loop on or ends it. The editor
 * works on a copy of the field's text, and only a normal leave checks the copy and writes it to
 * the variable. Validation procedures talk back through SGNextField, callers through GetsExitKey
 * and GetsExitCode. The fields must have been created on the level beforehand.
 */
#include "forms/read_gets.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "forms/bell.h"
#include "forms/colors.h"
#include "forms/coordinates.h"
#include "forms/cursor.h"
#include "forms/get_display.h"
#include "forms/get_levels.h"
#include "forms/get_values.h"
#include "forms/picture.h"
#include "forms/read_gets_keys.h"
#include "forms/say.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/coordinates.h"
#include "screen/video_info.h"
#include "support/errors.h"
#include "support/keys.h"
#include "table/engine_hooks.h"

namespace forms {

namespace {

// Where editing one field leads.
struct FieldResult {
  enum class Kind { kForward, kBackward, kGoTo, kEnd };
  Kind kind = Kind::kForward;
  int field = 0;          // kGoTo: 1-based
  std::uint8_t code = 0;  // kEnd: the exit code
};

FieldResult Forward() {
  return {FieldResult::Kind::kForward};
}
FieldResult Backward() {
  return {FieldResult::Kind::kBackward};
}
FieldResult End(std::uint8_t code) {
  return {FieldResult::Kind::kEnd, 0, code};
}

bool IsWordCharacter(char c) {
  const auto u = static_cast<std::uint8_t>(c);
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
         (u >= 0x80 && u <= 0x9A) || (u >= 0xA0 && u <= 0xA7) || u == 0xE1;
}

// Reads one key for a message; the scan code of an extended key with it.
void WaitForAnyKey() {
  // An extended key arrives as 0 followed by its scan code. Without the second read the scan code
  // would be taken for the next key of the editor.
  if (support::WaitKey() == 0) support::WaitKey();
}

// "Reichweite = low bis high   Taste drücken..." on the message row until a
// key is pressed; the row is given back as it was.
void ShowRangeMessage(const GetRecord& get) {
  const std::string text =
      "Reichweite = " + get.low + " bis " + get.high + "   Taste drücken..."_cp437;
  const screen::ScreenPoint at = support::CoordMode ? screen::FromCoordMode(MessageRow, 0)
                                                    : screen::ScreenPoint{1, MessageRow};
  const platform::TextWindow window = platform::Current().console().Window();
  // The row counts from the top of the text window, so it is turned into a screen row: row 1 in a
  // window starting at screen row 5 is row 5. Rows below 1 count as 1.
  const int row = std::max(at.row, 1) + window.top - 1;
  const int first = screen::ScreenAddress(row, window.left);
  const int count = window.right - window.left + 1;
  std::vector<platform::Cell> saved(static_cast<std::size_t>(count));
  // The cells have to be saved before the fill overwrites them; the message is cut to the same
  // count, so putting them back restores everything it covered.
  screen::CopyFromScreen(first, saved.data(), count);
  screen::FillScreen(first, count, platform::Cell{' ', SayColor});
  WriteAt(text.substr(0, static_cast<std::size_t>(count)), row, window.left, SayColor);
  WaitForAnyKey();
  screen::CopyToScreen(saved.data(), first, count);
}

// Edits one field until it is left.
class FieldEditor {
 public:
  // Members are initialised in the order they are declared, so entry_text_ has to stay declared
  // before text_, which copies it.
  FieldEditor(GetRecord& get, int field_count)
      : get_(get),
        field_count_(field_count),
        entry_text_(FieldValueText(get)),
        text_(entry_text_) {}

  FieldResult Run() {
    pos_ = StartPosition();
    Draw();
    for (;;) {
      PlaceCursor(get_, pos_);
      const EditKey key = ReadEditKey();
      if (!key.pasted || key.paste_start) paste_ = {};
      // Pasted keys do not reach the command switch, so a line end inside a paste cannot leave the
      // field.
      if (key.pasted) {
        Paste(key);
        continue;
      }
      std::optional<FieldResult> result;
      switch (key.kind) {
        case EditKey::Kind::kCharacter:
          result = Type(static_cast<char>(key.code));
          break;
        case EditKey::Kind::kCommand:
          result = Command(key.code);
          break;
        case EditKey::Kind::kFunctionKey: {
          const auto code = static_cast<std::uint8_t>(key.code + 0x80);
          // Only function keys entered in GetsExitKeys end the input, and they still pass the
          // checks of Leave, which may keep the user in the field. Other function keys do nothing.
          if (GetsExitKeys.test(code)) result = Leave(End(kGetsConfirmed), code);
          break;
        }
        case EditKey::Kind::kRefused:
          if (!IsMemo()) Bell();
          break;
        case EditKey::Kind::kIgnored:
          break;
      }
      if (result) return *result;
    }
  }

 private:
  bool IsMemo() const { return get_.type == kGetMemo; }
  bool IsInput(int i) const { return IsInputPosition(get_, i); }
  int Width() const { return get_.width; }

  // Searches strictly behind from, which is why FirstInput passes -1 to include position 0. -1 as
  // the result means that no input position follows.
  int NextInput(int from) const {
    for (int i = from + 1; i < Width(); ++i) {
      if (IsInput(i)) return i;
    }
    return -1;
  }
  int PrevInput(int from) const {
    for (int i = from - 1; i >= 0; --i) {
      if (IsInput(i)) return i;
    }
    return -1;
  }
  int FirstInput() const { return NextInput(-1); }
  int LastInput() const { return PrevInput(Width()); }
  // Last position of the input segment holding from: up to the next
  // template literal or the end of the field.
  int SegmentEnd(int from) const {
    // The start position itself is not tested. In the template "99.99" position 0 gives 1 and
    // position 3 gives 4.
    int end = from;
    while (end + 1 < Width() && IsInput(end + 1)) ++end;
    return end;
  }

  int StartPosition() const {
    const int first = std::max(FirstInput(), 0);
    // With the 'E' function editing starts behind the last character: "Berlin" in a field of width
    // 10 starts at position 6. When a literal stands there the next input position is taken, and
    // in a full field the last one.
    if (get_.function != 'E' && get_.function != 'e') return first;
    const std::size_t last = text_.find_last_not_of(' ');
    if (last == std::string::npos) return first;
    const int behind = static_cast<int>(last) + 1;
    if (behind < Width() && IsInput(behind)) return behind;
    const int next = NextInput(behind);
    return next >= 0 ? next : std::max(LastInput(), 0);
  }

  std::uint8_t ActiveColor() const { return ActiveGetColor != 0 ? ActiveGetColor : get_.get_color; }
  void Draw() { DrawFieldText(get_, text_, ActiveColor()); }

  // Moves the characters behind the position one place left inside its
  // segment, count times; blanks enter at the segment's end.
  void DeleteAt(int at, int count = 1) {
    const int end = SegmentEnd(at);
    count = std::min(count, end - at + 1);
    std::string& t = text_;
    // Runs from left to right so that each character is read before it is overwritten: "12345"
    // with two characters deleted at position 1 becomes "145" and two blanks.
    for (int i = at; i <= end; ++i) t[i] = i + count <= end ? t[i + count] : ' ';
    Draw();
  }

  void BlankInputs(int from) {
    for (int i = from; i < Width(); ++i) {
      // Template literals are part of text_ and must survive the clearing.
      if (IsInput(i)) text_[i] = ' ';
    }
    Draw();
  }

  enum class Put { kIgnored, kRefused, kPlaced, kPlacedLast };

  // Enters a character at the cursor by the rules of the field; the
  // cursor moves on unless the character went into the last position.
  Put PutCharacter(char c) {
    if (IsMemo()) return Put::kIgnored;
    // Only entering a character uses up this flag; cursor keys leave it set. The clearing comes
    // before the character is checked, so the cursor position is kept and BlankInputs has already
    // run when AcceptTyped is asked.
    if (first_printable_) {
      first_printable_ = false;
      if (get_.replace_on_first_key || get_.function == 'K' || get_.function == 'k') BlankInputs(0);
    }
    const std::optional<char> stored = AcceptTyped(get_, pos_, c);
    // The position needs its own test because AcceptTyped applies no template rule to a literal
    // and would let a character replace it.
    if (!stored || !IsInput(pos_)) return Put::kRefused;
    if (InsertMode) {
      // Shifts from the right end so that nothing is copied twice. The segment's last character
      // drops out: inserting 'x' in front of "abc" in a segment of three gives "xab". Literals and
      // later segments do not move.
      for (int i = SegmentEnd(pos_); i > pos_; --i) text_[i] = text_[i - 1];
    }
    text_[pos_] = *stored;
    Draw();
    const int next = NextInput(pos_);
    if (next < 0) return Put::kPlacedLast;
    pos_ = next;
    return Put::kPlaced;
  }

  std::optional<FieldResult> Type(char c) {
    switch (PutCharacter(c)) {
      case Put::kRefused:
        Bell();
        break;
      case Put::kPlacedLast:
        // Filling the last position leaves the field as Enter would, with the typed character as
        // exit key. With ConfineToField the cursor stays there and the next character goes to the
        // same position.
        if (!ConfineToField) return Leave(Forward(), static_cast<std::uint8_t>(c));
        break;
      case Put::kIgnored:
      case Put::kPlaced:
        break;
    }
    return std::nullopt;
  }

  // Pasted text stays in its field: once the last position is filled the
  // rest is dropped, and a paste rings the bell once for all it loses
  // (characters refused or dropped).
  void Paste(const EditKey& key) {
    if (key.kind == EditKey::Kind::kIgnored) return;
    // Starts as refused so that command keys, function keys and characters arriving after the
    // field is full count as lost and ring the bell. A memo answers kIgnored and stays silent.
    Put put = Put::kRefused;
    if (key.kind == EditKey::Kind::kCharacter && !paste_.full) {
      put = PutCharacter(static_cast<char>(key.code));
    }
    if (put == Put::kPlacedLast) paste_.full = true;
    if (put == Put::kRefused && !paste_.rang) {
      paste_.rang = true;
      Bell();
    }
  }

  std::optional<FieldResult> Command(std::uint8_t code) {
    switch (code) {
      case kKeyUp:
        if (ConfineToField) return std::nullopt;
        return Leave(Backward(), code);
      case kKeyDown:
        if (ConfineToField) return std::nullopt;
        return Leave(Forward(), code);
      case kKeyEnter:
      case kKeyLineFeed:
        return Leave(Forward(), code);
      case kKeyLeft: {
        const int prev = PrevInput(pos_);
        if (prev < 0) return Leave(Backward(), code);
        pos_ = prev;
        return std::nullopt;
      }
      case kKeyRight: {
        const int next = NextInput(pos_);
        if (next >= 0) {
          pos_ = next;
        } else if (!ConfineToField) {
          return Leave(Forward(), code);
        }
        return std::nullopt;
      }
      case kKeyHome:
        pos_ = std::max(FirstInput(), 0);
        return std::nullopt;
      case kKeyEnd:
        if (!IsMemo()) pos_ = std::max(LastInput(), 0);
        return std::nullopt;
      case kKeyInsert:
        ToggleInsert();
        return std::nullopt;
      case kKeyDelete:
        if (!IsMemo()) DeleteAt(pos_);
        return std::nullopt;
      case kKeyBackspace: {
        const int prev = PrevInput(pos_);
        if (IsMemo() || prev < 0) return std::nullopt;
        pos_ = prev;
        DeleteAt(pos_);
        return std::nullopt;
      }
      case kKeyConfirm:
        // Ending the whole input still goes through Leave, so a wrong date or a failed validation
        // keeps the user in the field. Only quit and escape go around the checks.
        return Leave(End(kGetsConfirmed), code);
      case kKeyPageDown:
        return Leave(End(kGetsPageDown), code);
      case kKeyPageUp:
        return Leave(End(kGetsUp), code);
      case kKeyQuit:
        return Abandon(kGetsQuit, code);
      case kKeyEscape:
        return Abandon(kGetsEscape, code);
      case kKeyCtrlLeft:
      case kKeyCtrlRight:
        return std::nullopt;
      case kKeyCtrlHome:
        if (IsMemo()) EditMemo();
        return std::nullopt;
      case kKeyWordLeft:
        // Word moves look for blanks alone and could stop on a literal, so they are limited to
        // fields without a template.
        if (get_.picture.empty() && !IsMemo()) WordLeft();
        return std::nullopt;
      case kKeyWordRight:
        if (get_.picture.empty() && !IsMemo()) WordRight();
        return std::nullopt;
      case kKeyDeleteWord:
        if (!IsMemo()) DeleteWord();
        return std::nullopt;
      case kKeyClearToEnd:
        if (!IsMemo()) BlankInputs(pos_);
        return std::nullopt;
      case kKeyUndo:
        // Reads the variable again instead of using entry_text_. After a leave that the validation
        // procedure turned down, the variable already holds the text stored then, and that is what
        // comes back.
        text_ = FieldValueText(get_);
        pos_ = std::max(FirstInput(), 0);
        Draw();
        return std::nullopt;
      default:
        // Any other control code is a character nobody may type.
        return Type(static_cast<char>(code));
    }
  }

  void WordLeft() {
    if (pos_ == 0) return;
    // Steps left over blanks, then to the start of the word: in "ab cd" position 3 leads to 0.
    int i = pos_ - 1;
    while (i > 0 && text_[i] == ' ') --i;
    while (i > 0 && text_[i - 1] != ' ') --i;
    pos_ = i;
  }

  void WordRight() {
    if (pos_ >= Width() - 1) return;
    int i = pos_;
    while (i < Width() && text_[i] != ' ') ++i;
    while (i < Width() && text_[i] == ' ') ++i;
    if (i < Width()) {
      pos_ = i;
      return;
    }
    // No further word: the cursor goes behind the last character, but not past the field, and to 0
    // in a blank field.
    const std::size_t last = text_.find_last_not_of(' ');
    pos_ = last == std::string::npos ? 0 : std::min(static_cast<int>(last) + 1, Width() - 1);
  }

  // ^T: the run of blanks at the cursor, or the letters and digits from it
  // up to the next other character; on a punctuation mark that is nothing.
  void DeleteWord() {
    // The deletion stops at the segment's end, so a run of blanks or letters is not followed
    // across a literal.
    const int end = SegmentEnd(pos_);
    int count = 0;
    if (text_[pos_] == ' ') {
      while (pos_ + count <= end && text_[pos_ + count] == ' ') ++count;
    } else {
      while (pos_ + count <= end && IsWordCharacter(text_[pos_ + count])) ++count;
    }
    if (count > 0) DeleteAt(pos_, count);
  }

  void EditMemo() {
    const int level = GetsLevel();
    PrepareNestedGets();
    // An unchanged level means that no nested level was opened, and the memo editor must not run
    // on the level being edited here.
    if (GetsLevel() == level) return;
    std::int32_t block = 0;
    std::memcpy(&block, get_.variable, sizeof block);
    if (table::EngineHooks.MemoEdit) table::EngineHooks.MemoEdit(block, get_.picture);
    // The value goes back into the variable before FieldValueText reads it again, so the field
    // shows the memo's state after editing. Nested levels the hook left open are closed in
    // between.
    std::memcpy(get_.variable, &block, sizeof block);
    while (GetsLevel() > level) CloseGetsLevel();
    text_ = FieldValueText(get_);
    Draw();
  }

  FieldResult Abandon(std::uint8_t exit_code, std::uint8_t key) {
    GetsExitKey = key;
    // Nothing is stored: the variable keeps its value while the screen shows the edited text in
    // the field's normal colour.
    DrawFieldText(get_, text_, get_.get_color);
    return End(exit_code);
  }

  // Checks, converts and stores the text, then asks the validation
  // procedure; none when the user has to stay in the field.
  std::optional<FieldResult> Leave(FieldResult wanted, std::uint8_t key) {
    if (get_.type == kGetTime) {
      // Has to come first because it changes text_: the range check, the comparison with the entry
      // text and the storing all work on the completed time.
      const bool valid = NormalizeTimeText(get_, text_);
      Draw();
      if (!valid) return Refuse();
    }
    if (get_.type == kGetDate && !DateTextAcceptable(get_, text_)) return Refuse();
    if (!WithinRange(get_, text_)) {
      ShowRangeMessage(get_);
      return std::nullopt;
    }
    // An untouched field keeps its variable as it was, even where its text
    // cannot hold the value (a number too wide shows as asterisks).
    if (text_ != entry_text_) StoreFieldText(get_, text_);
    if (get_.valid) {
      // Cleared before the call so that only a field number set by this validation counts, not one
      // left from an earlier field.
      SGNextField = 0;
      // The procedure runs after storing, so it sees the new value in the variable. When it
      // refuses, the user stays, but the variable is not set back.
      if (!get_.valid()) {
        Draw();
        return std::nullopt;
      }
      // A requested jump gives way to a key that ends the input. Otherwise it replaces the
      // direction: SGNextField = 3 goes to the third field whichever key was pressed.
      if (SGNextField != 0 && wanted.kind != FieldResult::Kind::kEnd) {
        if (SGNextField >= 1 && SGNextField <= field_count_) {
          wanted = {FieldResult::Kind::kGoTo, SGNextField};
        } else {
          support::RaiseError(220, "SGNextField = " + std::to_string(SGNextField) +
                                       "\nGültiger Bereich = 1.."_cp437 +
                                       std::to_string(field_count_) + " [ReadGets]");
        }
      }
    }
    // Set after the validation procedure, which may run a ReadGets of its own and overwrite the
    // key.
    GetsExitKey = key;
    ShowStored();
    return wanted;
  }

  std::optional<FieldResult> Refuse() {
    Bell();
    return std::nullopt;
  }

  void ShowStored() {
    // An edited field is shown as its variable reads back, in standard form. An untouched one
    // keeps its entry text.
    DrawFieldText(get_, text_ != entry_text_ ? FieldValueText(get_) : text_, get_.get_color);
  }

  GetRecord& get_;
  const int field_count_;
  const std::string entry_text_;
  std::string text_;
  int pos_ = 0;
  // An editor is built for each entry into a field, so coming back to a field makes its next
  // character the first one again.
  bool first_printable_ = true;
  // The paste being entered (reset by its first key and by a typed key).
  struct PasteState {
    bool full = false;
    bool rang = false;
  };
  PasteState paste_;
};

bool HasInputPosition(const GetRecord& get) {
  // Memos count without a look at the template, since they are opened by a command key and not
  // typed into. Other fields need one input position, or the cursor would have no place to stand.
  if (get.type == kGetMemo) return true;
  for (int i = 0; i < get.width; ++i) {
    if (IsInputPosition(get, i)) return true;
  }
  return false;
}

}  // namespace

void ReadGets() {
  const int level = GetsLevel();
  // Without a level nothing happens, and an empty level is just closed; both ways GetsExitCode and
  // GetsExitKey keep their old values.
  if (level == 0) return;
  auto& fields = CurrentGets();
  if (fields.empty()) {
    CloseGetsLevel();
    return;
  }
  // Kept because procedures called during the input may change the colour; it is put back with the
  // cursor shape at the end.
  const std::uint8_t say_color = SayColor;
  for (std::size_t i = 0; i < fields.size(); ++i) ShowField(static_cast<int>(i) + 1);
  const std::uint16_t shape = GetCursorShape();
  CursorOn();
  GetsExitKey = 0;
  std::uint8_t exit_code = kGetsConfirmed;
  int current = 0;
  int direction = 1;
  for (;;) {
    const int count = static_cast<int>(fields.size());
    // Moving back past the first field ends the input with kGetsUp, moving on past the last one
    // confirms it. Skipped fields can lead there too, even without a key pressed.
    if (current < 0) {
      exit_code = kGetsUp;
      break;
    }
    if (current >= count) {
      exit_code = kGetsConfirmed;
      break;
    }
    GetRecord& get = *fields[static_cast<std::size_t>(current)];
    if (!HasInputPosition(get) || (get.when && !get.when())) {
      // Skipping goes on in the direction of travel. Going back from field 3 over a closed field 2
      // reaches field 1; a fixed step forward would return to field 3.
      current += direction;
      continue;
    }
    const FieldResult result = FieldEditor(get, count).Run();
    if (result.kind == FieldResult::Kind::kEnd) {
      exit_code = result.code;
      break;
    }
    if (result.kind == FieldResult::Kind::kGoTo) {
      // The direction matters when the target cannot be entered: a jump from field 5 to a closed
      // field 2 goes on to field 1, a jump from 2 to a closed 5 goes on to 6.
      direction = result.field - 1 >= current ? 1 : -1;
      current = result.field - 1;
    } else {
      direction = result.kind == FieldResult::Kind::kForward ? 1 : -1;
      current += direction;
    }
  }
  if (DisplayAfterRead) {
    // Drawn from the variables, so after an escape the abandoned text is replaced by the value
    // still stored.
    for (const auto& get : fields) {
      DrawFieldText(*get, FieldValueText(*get), get->say_color);
      DrawDelimiters(*get, true);
    }
  }
  while (GetsLevel() > level) CloseGetsLevel();
  // Levels above this one are closed first, then the level itself, so the caller gets back the
  // level below it.
  CloseGetsLevel();
  SayColor = say_color;
  platform::Current().console().SetTextAttr(SayColor);
  SetCursorShape(shape);
  // Assigned last, since a ReadGets run by a validation procedure or the memo editor sets the same
  // variable.
  GetsExitCode = exit_code;
}

}  // namespace forms
