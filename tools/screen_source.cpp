/*
 * Converts screens between their text source and NamedScreen, in both directions. Parser cuts the
 * text into lines and walks them with one shared index, at_; ParseScreen calls one method per
 * setting in the fixed order of the source, and the first failure ends the run with that line's
 * number. The grids come last because their size follows from the rows and columns and their
 * attributes from the legend. WriteScreenSource emits the same order and makes up its own legend
 * from the attributes in use.
 */
#include "tools/screen_source.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <set>

#include "platform/cp437.h"
#include "screen/upcase_german.h"
#include "tools/shown_value.h"

namespace tools {

namespace {

// The grid shows 00h as the symbol for null: the glyph table has a blank
// there, which would come back as 20h.
constexpr char32_t kNullSymbol = U'\u2400';

// Indexed by an attribute's low four bits for the foreground; the background uses the first eight
// names, as bit 7 means blinking.
constexpr std::array<const char*, 16> kColourNames = {
    "schwarz",    "blau",     "grün",     "cyan",     "rot",     "magenta",     "braun", "hellgrau",
    "dunkelgrau", "hellblau", "hellgrün", "hellcyan", "hellrot", "hellmagenta", "gelb",  "weiß"};

// Encodes one code point as UTF-8. U+2400 takes the three-byte branch: E2 from the top four bits,
// then 90 and 80 from six bits each.
std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Grid widths and legend keys are counted in code points, not bytes; DecodeUtf8 moves pos forward.
std::u32string CodePoints(std::string_view text) {
  std::u32string out;
  std::size_t pos = 0;
  while (pos < text.size()) out += platform::DecodeUtf8(text, pos);
  return out;
}

// The counterpart of CellCode: 00h becomes the null symbol here and 00h again there.
char32_t CellGlyph(std::uint8_t ch) {
  return ch == 0 ? kNullSymbol : platform::kCp437Glyphs[ch];
}

// The CP437 code a grid character stands for, or -1.
int CellCode(char32_t c) {
  if (c == kNullSymbol) return 0;
  if (c < 0x20 || c == 0x7F) return -1;  // invisible in an editor
  return platform::UnicodeToCp437(c);
}

// Legend keys the writer hands out, in this order.
std::u32string LegendKeys() {
  std::u32string keys =
      U"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!$%&'()*+,-./"
      U":;<=>?@[\\]^_`{}~";
  // The 91 ASCII keys leave out '#', which would start a comment in the legend, and '|', which
  // Legend refuses. Filling up to 256 from U+00C0 gives a key for any number of distinct
  // attributes.
  for (char32_t c = U'\u00C0'; keys.size() < 256; ++c) keys += c;
  return keys;
}

// Two digits even for small values, since the parser refuses a hex value of any other length.
std::string Hex(std::uint8_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[value >> 4], kDigits[value & 0x0F]};
}

// 1F gives "weiß auf blau"; 9F has the same colours and adds ", blinkend".
std::string ColourComment(std::uint8_t attr) {
  std::string text =
      std::string(kColourNames[attr & 0x0F]) + " auf " + kColourNames[attr >> 4 & 0x07];
  if ((attr & 0x80) != 0) text += ", blinkend";
  return text;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (true) {
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string_view::npos) break;
    // At the last word find_first_of returns npos, which min turns into the line's end.
    const std::size_t end = std::min(line.find_first_of(" \t", pos), line.size());
    words.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

std::optional<int> Number(std::string_view word, int base) {
  int value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
  // The whole word must be used up, so "12x" and "0x1F" fail, as do an empty word and 256.
  if (ec != std::errc{} || end != word.data() + word.size() || value < 0 || value > 255) {
    return std::nullopt;
  }
  return value;
}

// Reads the lines in order. A method moves at_ past a line once that line is accepted, so after a
// failure at_ still points to the line to report.
class Parser {
 public:
  Parser(std::string_view text, Palette palette) : palette_(palette) {
    std::size_t pos = 0;
    // With <= the piece after the last line end counts too, so even an empty text gives one line.
    // lines_.size() - 1 relies on that.
    while (pos <= text.size()) {
      std::size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(pos, end - pos);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines_.push_back(line);
      pos = end + 1;
    }
  }

  bool Run(std::vector<screen::NamedScreen>& screens, std::string& error) {
    while (NextContentLine()) {
      screen::NamedScreen screen;
      if (!ParseScreen(screen)) {
        // at_ counts from 0, the message from 1. Screens read before the failing one stay in
        // screens.
        error = "Zeile " + std::to_string(at_ + 1) + ": " + error_;
        return false;
      }
      screens.push_back(std::move(screen));
    }
    return true;
  }

 private:
  // Skips blank and comment lines; false at the end of the text.
  bool NextContentLine() {
    while (at_ < lines_.size()) {
      const auto words = Words(Content(lines_[at_]));
      if (!words.empty()) return true;
      ++at_;
    }
    return false;
  }

  // Not used for the rows of a grid, where '#' is an ordinary cell.
  static std::string_view Content(std::string_view line) {
    return line.substr(0, std::min(line.find('#'), line.size()));
  }

  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  // The next content line must start with keyword; its other words.
  bool Expect(std::string_view keyword, std::vector<std::string_view>& args) {
    if (!NextContentLine()) {
      // The search ran past the last line; going back makes the message name a line that exists.
      at_ = lines_.size() - 1;
      return Fail("\"" + std::string(keyword) + "\" fehlt am Ende");
    }
    // NextContentLine has made sure of at least one word, so front() is valid. at_ stays here
    // until the caller has checked the values.
    args = Words(Content(lines_[at_]));
    if (args.front() != keyword) return Fail("\"" + std::string(keyword) + "\" erwartet");
    args.erase(args.begin());
    return true;
  }

  bool Pair(std::string_view keyword, int base, std::uint8_t& first, std::uint8_t& second) {
    std::vector<std::string_view> args;
    if (!Expect(keyword, args)) return false;
    std::optional<int> a, b;
    // The order matters: the count is tested before the words are read, and both numbers must
    // exist before they are compared. Equal numbers pass and mean a single row or column.
    if (args.size() != 2 || !(a = Number(args[0], base)) || !(b = Number(args[1], base)) ||
        *b < *a) {
      return Fail(std::string(keyword) + ": zwei Zahlen von 0 bis 255, die zweite nicht kleiner");
    }
    first = static_cast<std::uint8_t>(*a);
    second = static_cast<std::uint8_t>(*b);
    ++at_;
    return true;
  }

  // A value with an optional monochrome variant.
  bool Value(std::string_view keyword, int base, int max, std::uint8_t& value) {
    std::vector<std::string_view> args;
    if (!Expect(keyword, args)) return false;
    if (args.empty() || args.size() > 2)
      return Fail(std::string(keyword) + ": ein oder zwei Werte");
    // With one value front and back are the same word, so it serves both palettes. "border 1 0"
    // gives 1 for colour and 0 for monochrome; the value not chosen is not checked.
    const std::string_view chosen = palette_ == Palette::kMono ? args.back() : args.front();
    const auto number = Number(chosen, base);
    if (!number || *number > max || (base == 16 && chosen.size() != 2)) {
      return Fail(std::string(keyword) + ": ungültiger Wert " + ShownValue(chosen));
    }
    value = static_cast<std::uint8_t>(*number);
    ++at_;
    return true;
  }

  bool Name(screen::ScreenName& name) {
    std::vector<std::string_view> args;
    if (!Expect("screen", args)) return false;
    bool complete = false;
    // With a wrong word count complete stays false, so the test below covers that too. The length
    // is taken after conversion, where an umlaut is one byte instead of two.
    const std::string cp437 = args.size() == 1 ? platform::Utf8ToCp437(args[0], &complete) : "";
    if (!complete || cp437.empty() || cp437.size() > screen::kScreenNameLength) {
      return Fail("screen: ein Name von 1 bis 8 Zeichen");
    }
    // Short names are padded with blanks, which ScreenNameText takes off again.
    name.fill(' ');
    for (std::size_t i = 0; i < cp437.size(); ++i) {
      name[i] = static_cast<char>(screen::UpcaseGerman(static_cast<std::uint8_t>(cp437[i])));
    }
    ++at_;
    return true;
  }

  bool Menu(screen::ScreenImage& image) {
    std::vector<std::string_view> args;
    if (!Expect("menu", args)) return false;
    if (args.size() == 1 && args[0] == "none") {
      ++at_;
      return true;
    }
    std::optional<int> v[4];
    if (args.size() != 6 || args[0] != "rows" || args[3] != "columns" ||
        !(v[0] = Number(args[1], 10)) || !(v[1] = Number(args[2], 10)) ||
        !(v[2] = Number(args[4], 10)) || !(v[3] = Number(args[5], 10))) {
      return Fail("menu: \"none\" oder \"rows OBEN UNTEN columns LINKS RECHTS\"");
    }
    image.has_menu = true;
    // The source gives top, bottom, left, right, but the rectangle is filled top, left, bottom,
    // right: "rows 5 7 columns 18 39" becomes {5, 18, 7, 39}.
    image.menu = {static_cast<std::uint8_t>(*v[0]), static_cast<std::uint8_t>(*v[2]),
                  static_cast<std::uint8_t>(*v[1]), static_cast<std::uint8_t>(*v[3])};
    ++at_;
    return true;
  }

  bool Legend(std::map<char32_t, std::uint8_t>& legend) {
    std::vector<std::string_view> args;
    if (!Expect("colours", args)) return false;
    ++at_;
    while (NextContentLine()) {
      const auto words = Words(Content(lines_[at_]));
      // The "text" line is left unconsumed because Grids expects it. No key can clash with it, as
      // keys are one character long.
      if (words.front() == "text") return true;
      const std::u32string key = CodePoints(words.front());
      if (key.size() != 1 || key[0] == U'|' || words.size() < 2 || words.size() > 3) {
        return Fail("Farbe: ein Kennzeichen und ein oder zwei Attribute (hex)");
      }
      const std::string_view chosen = palette_ == Palette::kMono ? words.back() : words[1];
      const auto attr = Number(chosen, 16);
      if (!attr || chosen.size() != 2)
        return Fail("Farbe: ungültiges Attribut " + ShownValue(chosen));
      // emplace keeps the first entry and reports a repeated key, which would make the attribute
      // grid ambiguous.
      if (!legend.emplace(key[0], static_cast<std::uint8_t>(*attr)).second) {
        return Fail("Farbe: Kennzeichen doppelt vergeben");
      }
      ++at_;
    }
    at_ = lines_.size() - 1;
    return Fail("\"text\" fehlt am Ende");
  }

  // The width characters between the frame bars of a grid line.
  bool GridLine(int width, std::u32string& cells) {
    // Takes the raw line: blank or comment lines are not skipped inside a grid.
    if (at_ >= lines_.size()) return Fail("Zeile des Bildschirms fehlt");
    std::string_view line = lines_[at_];
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    const std::u32string points = CodePoints(line);
    // At least two characters, so that a lone '|' does not pass as both bars.
    if (points.size() < 2 || points.front() != U'|' || points.back() != U'|') {
      return Fail("eine Zeile des Bildschirms beginnt und endet mit '|'");
    }
    cells = points.substr(1, points.size() - 2);
    if (static_cast<int>(cells.size()) != width) {
      return Fail("die Zeile hat " + std::to_string(cells.size()) + " statt " +
                  std::to_string(width) + " Zeichen");
    }
    ++at_;
    return true;
  }

  bool Grids(screen::ScreenImage& image, const std::map<char32_t, std::uint8_t>& legend) {
    const int width = image.Width();
    const int height = image.Height();
    // Cells lie row by row: the text grid fills in ch, the attribute grid attr.
    image.cells.assign(static_cast<std::size_t>(width * height), platform::Cell{});
    std::vector<std::string_view> args;
    if (!Expect("text", args)) return false;
    ++at_;
    std::u32string cells;
    for (int row = 0; row < height; ++row) {
      if (!GridLine(width, cells)) return false;
      for (int col = 0; col < width; ++col) {
        const int code = CellCode(cells[static_cast<std::size_t>(col)]);
        if (code < 0) {
          // GridLine has already moved on; stepping back reports the row that holds the character.
          --at_;
          return Fail("Spalte " + std::to_string(col + 1) + ": Zeichen nicht in Codeseite 437");
        }
        image.cells[static_cast<std::size_t>(row * width + col)].ch =
            static_cast<std::uint8_t>(code);
      }
    }
    if (!Expect("attributes", args)) return false;
    ++at_;
    for (int row = 0; row < height; ++row) {
      if (!GridLine(width, cells)) return false;
      for (int col = 0; col < width; ++col) {
        const auto it = legend.find(cells[static_cast<std::size_t>(col)]);
        if (it == legend.end()) {
          --at_;
          return Fail("Spalte " + std::to_string(col + 1) + ": Kennzeichen \"" +
                      Utf8(cells[static_cast<std::size_t>(col)]) + "\" fehlt unter colours");
        }
        image.cells[static_cast<std::size_t>(row * width + col)].attr = it->second;
      }
    }
    return true;
  }

  bool ParseScreen(screen::NamedScreen& screen) {
    screen::ScreenImage& image = screen.image;
    std::map<char32_t, std::uint8_t> legend;
    // && runs these left to right and stops at the first failure, so this is the order of lines
    // the source must have.
    return Name(screen.name) && Pair("rows", 10, image.rect.top, image.rect.bottom) &&
           Pair("columns", 10, image.rect.left, image.rect.right) &&
           Value("border", 10, 15, image.border) && Value("bar", 16, 255, image.bar_attr) &&
           Value("mode", 16, 255, image.mode) && Menu(image) && Legend(legend) &&
           Grids(image, legend);
  }

  Palette palette_;
  // Views into the caller's text, which must outlive the parser.
  std::vector<std::string_view> lines_;
  std::size_t at_ = 0;
  std::string error_;
};

}  // namespace

bool ParseScreenSource(std::string_view text, Palette palette,
                       std::vector<screen::NamedScreen>& screens, std::string& error) {
  return Parser(text, palette).Run(screens, error);
}

std::string ScreenNameText(const screen::ScreenName& name) {
  const std::string text(name.data(), name.size());
  // For a name of blanks alone, npos + 1 wraps to 0 and the result is empty.
  return platform::Cp437ToUtf8(text.substr(0, text.find_last_not_of(' ') + 1));
}

std::string WriteScreenSource(const screen::NamedScreen& screen) {
  const screen::ScreenImage& image = screen.image;
  const auto& r = image.rect;
  std::string out = "screen " + ScreenNameText(screen.name) + "\n";
  out += "rows " + std::to_string(r.top) + " " + std::to_string(r.bottom) + "\n";
  out += "columns " + std::to_string(r.left) + " " + std::to_string(r.right) + "\n";
  out += "border " + std::to_string(image.border) + "\n";
  out += "bar " + Hex(image.bar_attr) + "\n";
  out += "mode " + Hex(image.mode) + "\n";
  if (image.has_menu) {
    const auto& m = image.menu;
    out += "menu rows " + std::to_string(m.top) + " " + std::to_string(m.bottom) + " columns " +
           std::to_string(m.left) + " " + std::to_string(m.right) + "\n";
  } else {
    out += "menu none\n";
  }

  // The set removes duplicates and sorts, so the same image gets the same legend: attributes 07,
  // 1F and 70 become a, b and c.
  std::set<std::uint8_t> attrs;
  for (const platform::Cell& cell : image.cells) attrs.insert(cell.attr);
  const std::u32string keys = LegendKeys();
  // Entries of unused attributes stay 0; the grid below looks up attributes of the same cells, so
  // it does not meet them.
  std::array<char32_t, 256> key_of{};
  out += "colours\n";
  std::size_t next = 0;
  for (const std::uint8_t attr : attrs) {
    key_of[attr] = keys[next++];
    out += "  " + Utf8(key_of[attr]) + " " + Hex(attr) + "  # " + ColourComment(attr) + "\n";
  }

  const int width = image.Width();
  out += "text\n";
  for (int row = 0; row < image.Height(); ++row) {
    out += "|";
    for (int col = 0; col < width; ++col) {
      // The closing bar keeps blank cells at the row's end, since GridLine trims blanks outside
      // the frame.
      out += Utf8(CellGlyph(image.cells[static_cast<std::size_t>(row * width + col)].ch));
    }
    out += "|\n";
  }
  out += "attributes\n";
  for (int row = 0; row < image.Height(); ++row) {
    out += "|";
    for (int col = 0; col < width; ++col) {
      out += Utf8(key_of[image.cells[static_cast<std::size_t>(row * width + col)].attr]);
    }
    out += "|\n";
  }
  return out;
}

}  // namespace tools
