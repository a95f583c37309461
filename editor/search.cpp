#include "editor/search.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "editor/blocks.h"
#include "editor/editor_display.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/feedback.h"
#include "editor/input_prompt.h"
#include "editor/key_reader.h"
#include "editor/movement.h"
#include "editor/text_store.h"
#include "platform/platform.h"

namespace editor {
namespace {

constexpr int kGlobalLimit = 32767;
constexpr std::size_t kPromptRoom = 13;  // the text width less the question
// While the question waits, the cursor stands this long on the occurrence,
// then as long behind the question, and so on until a key comes.
constexpr int kBlinkMs = 270;

struct SearchOptions {
  bool backwards = false, count = false, global = false, no_asking = false;
  bool ignore_case = false, whole_words = false;
  int limit = 1;
};

SearchOptions ParseSearchOptions(const std::string& text) {
  SearchOptions o;
  long number = 0;
  bool digits = false;
  for (const char c : text) {
    switch (std::toupper(static_cast<unsigned char>(c))) {
      case 'B':
        o.backwards = true;
        break;
      case 'C':
        o.count = true;
        break;
      case 'G':
        o.global = true;
        break;
      case 'N':
        o.no_asking = true;
        break;
      case 'U':
        o.ignore_case = true;
        break;
      case 'W':
        o.whole_words = true;
        break;
      default:
        if (c >= '0' && c <= '9' && number < kGlobalLimit) {
          number = number * 10 + (c - '0');
          digits = true;
        }
    }
  }
  if (digits) {
    o.limit = number > kGlobalLimit ? kGlobalLimit : static_cast<int>(number);
  } else if (o.global) {
    o.limit = kGlobalLimit;
  }
  return o;
}

// Upper case of one code page 437 character: the length of a line never
// changes, so that a place found in the upper-cased line is the place in
// the line.
char Upper(char c) {
  switch (static_cast<std::uint8_t>(c)) {
    case 129:
      return static_cast<char>(154);  // ü
    case 132:
      return static_cast<char>(142);  // ä
    case 148:
      return static_cast<char>(153);  // ö
    default:
      return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
}

std::string Compared(std::string text, bool ignore_case) {
  if (ignore_case) {
    for (char& c : text) c = Upper(c);
  }
  return text;
}

bool Delimiter(char c) {
  const auto u = static_cast<std::uint8_t>(c);
  return u <= 47 || (u >= 58 && u <= 64) || (u >= 91 && u <= 94) || u == 96 ||
         (u >= 123 && u <= 127);
}

bool WholeWord(const std::string& line, std::size_t at, std::size_t length) {
  return (at == 0 || Delimiter(line[at - 1])) &&
         (at + length >= line.size() || Delimiter(line[at + length]));
}

// The next counted occurrence in the line: forwards the first at or after
// `from`, backwards the last starting before `before`; npos when none.
std::size_t NextInLine(const std::string& line, const std::string& wanted, const SearchOptions& o,
                       std::size_t from, std::size_t before) {
  const std::string text = Compared(line, o.ignore_case);
  if (!o.backwards) {
    for (std::size_t at = text.find(wanted, from); at != std::string::npos;
         at = text.find(wanted, at + 1)) {
      if (!o.whole_words || WholeWord(text, at, wanted.size())) return at;
    }
    return std::string::npos;
  }
  if (before == 0 || text.size() < wanted.size()) return std::string::npos;
  for (std::size_t at = std::min(before - 1, text.size() - wanted.size());; --at) {
    if (text.compare(at, wanted.size(), wanted) == 0 &&
        (!o.whole_words || WholeWord(text, at, wanted.size()))) {
      return at;
    }
    if (at == 0) return std::string::npos;
  }
}

void Show(int line, std::size_t at) {
  Ed.line = line;
  Ed.column = static_cast<int>(at) + 1;
  KeepCursorInView();
  DrawText();
  DrawStatusPosition();
  PlaceCursor();
}

// The question on the status row; J, N, or 0 for V, Esc and Q.
char AskReplace(const std::string& text, int line) {
  std::string question = "\"" + text + "\" gefunden auf Zeile " + std::to_string(line);
  const int room = Area.Width() - static_cast<int>(kPromptRoom);
  question = question.substr(0, room > 0 ? static_cast<std::size_t>(room) : 0);
  question += " Ersetzen [J/N/V] ? ";
  question = question.substr(0, static_cast<std::size_t>(Area.Width()));
  platform::Video& video = platform::Current().video();
  const int row = StatusRow();
  for (std::size_t i = 0; i < question.size(); ++i) {
    video.Write((row - 1) * platform::Video::kColumns + Area.left - 1 + static_cast<int>(i),
                {static_cast<std::uint8_t>(question[i]), SlotAttr(kStatusSlot)});
  }
  // The cell behind the question, or its last one when it fills the row.
  const int behind = Area.left - 1 + std::min(static_cast<int>(question.size()), Area.Width() - 1);
  char answer = 0;
  bool on_question = false;
  for (;;) {
    if (on_question) {
      video.SetCursor(behind, row - 1);
    } else {
      PlaceCursor();
    }
    const std::optional<platform::BiosKey> read = ReadKeyWithin(kBlinkMs);
    if (!read) {
      on_question = !on_question;
      continue;
    }
    const std::uint8_t key = read->ascii;
    const char c = static_cast<char>(std::toupper(key));
    if (c == 'J' || c == 'N') {
      answer = c;
      break;
    }
    if (c == 'V' || c == 'Q' || key == 27) break;
  }
  if (Ed.show_status) {
    DrawStatus();
  } else {
    DrawText();
  }
  return answer;
}

// A block around a replaced occurrence keeps it, the replacement longer
// or shorter: the characters come or go at the occurrence's end, inside a
// block that ends there.
void BlockKeepsReplaced(int line, std::size_t at, std::size_t length, std::size_t by) {
  const int delta = static_cast<int>(by) - static_cast<int>(length);
  if (delta > 0) BlockColumnsMoved(line, static_cast<int>(at + length), delta);
  if (delta < 0) BlockColumnsMoved(line, static_cast<int>(at + by) + 1, delta);
}

std::string Times(int count) {
  return std::to_string(count) + (count == 1 ? " time." : " times.");
}

void RunSearch(bool fresh) {
  const SearchRequest& r = LastSearch;
  const SearchOptions o = ParseSearchOptions(r.options);
  const std::string wanted = Compared(r.text, o.ignore_case);
  const int saved_line = Ed.line, saved_column = Ed.column;
  int line = Ed.line;
  // The first line is searched away from the cursor, past its column; a
  // repeat also passes an occurrence in column 1, where the last one left
  // the cursor.
  const bool past = Ed.column > 1 || !fresh;
  std::size_t from = past ? static_cast<std::size_t>(Ed.column) : 0;
  std::size_t before = past ? static_cast<std::size_t>(Ed.column - 1) : kMaxLine + 1;
  if (fresh && o.global) {
    line = o.backwards ? LineCount() : 1;
    from = 0;
    before = kMaxLine + 1;
  }
  int found = 0, replaced = 0;
  bool done = false;
  while (!done && line >= 1 && line <= LineCount()) {
    std::size_t at = NextInLine(LineText(line), wanted, o, from, before);
    while (!done && at != std::string::npos) {
      ++found;
      Show(line, at);
      if (!r.replace) {
        done = true;
        break;
      }
      const char answer = o.no_asking ? 'J' : AskReplace(r.text, line);
      std::size_t next = at + 1;
      if (answer == 0) {
        done = true;
        break;
      }
      if (answer == 'J') {
        std::string text = LineText(line);
        text.replace(at, r.text.size(), r.replacement);
        if (text.size() > kMaxLine || !StoreLine(line, text)) {
          LineTooLongMessage();
          done = true;
          break;
        }
        TextChanged();
        BlockKeepsReplaced(line, at, r.text.size(), r.replacement.size());
        ++replaced;
        next = at + r.replacement.size();
        DrawText();
      }
      if (found >= o.limit) {
        done = true;
        break;
      }
      at = NextInLine(LineText(line), wanted, o, next, at);
    }
    line += o.backwards ? -1 : 1;
    from = 0;
    before = kMaxLine + 1;
  }
  if (found == 0) {
    Ed.line = saved_line;
    Ed.column = saved_column;
    ShowMessage("\"" + r.text + "\" nicht gefunden.");
    return;
  }
  if (!o.count) return;
  if (r.replace) {
    ShowMessage("Replacing completed.;\"" + r.text + "\" ersetzt mit \"" + r.replacement + "\" " +
                Times(replaced));
  } else {
    ShowMessage("Suche beendet.;\"" + r.text + "\" gefunden " + Times(found));
  }
}

void AskAndSearch(bool replace) {
  const std::string text = AskText("Suche:", LastSearch.text);
  if (text.empty()) return;
  SearchRequest request{text, LastSearch.replacement, LastSearch.options, replace};
  if (replace) request.replacement = AskText("Ersetzen:", LastSearch.replacement);
  request.options = AskText("Wahl (BCGNUW):", LastSearch.options);
  LastSearch = request;
  RunSearch(true);
}

}  // namespace

void FindCommand() {
  AskAndSearch(false);
}

void ReplaceCommand() {
  if (!Ed.no_edit) AskAndSearch(true);
}

void RepeatFindCommand() {
  if (Ed.no_edit || LastSearch.text.empty()) return;
  RunSearch(false);
}

}  // namespace editor
