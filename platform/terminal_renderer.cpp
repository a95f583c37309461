/*
 * Draws the video cells through curses and keeps a copy of what it drew, so that Render() touches
 * only the cells that differ. Resize() decides between screen and notice and empties the copy,
 * which forces a full repaint. Colour pairs are handed out on first use and kept from then on. The
 * cursor is placed last, since drawing cells moves it.
 */
#include "platform/terminal_renderer.h"

#include <ncurses.h>

#include <string>

#include "platform/cp437.h"

namespace platform {
namespace {

attr_t CursesAttributes(std::uint8_t flags) {
  attr_t attributes = A_NORMAL;
  if (flags & kStyleBold) attributes |= A_BOLD;
  if (flags & kStyleBlink) attributes |= A_BLINK;
  if (flags & kStyleReverse) attributes |= A_REVERSE;
  if (flags & kStyleUnderline) attributes |= A_UNDERLINE;
  return attributes;
}

// Greedy word wrap of a CP437 text to the terminal width.
std::vector<std::string> Wrap(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(pos, end - pos);
    pos = end + 1;
    // A word wider than the terminal is cut into full-width pieces, after the line begun before it
    // is finished.
    while (static_cast<int>(word.size()) > width) {
      if (!line.empty()) lines.push_back(std::move(line));
      line.clear();
      lines.push_back(word.substr(0, static_cast<std::size_t>(width)));
      word.erase(0, static_cast<std::size_t>(width));
    }
    // The 1 is the space between words: at width 10, "Das" and "Fenster" need 3 + 1 + 7 = 11, so
    // "Fenster" starts a new line.
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

void AddCp437(int row, const std::string& text) {
  std::wstring wide;
  // The unsigned char keeps codes from 128 up from becoming negative table indexes.
  for (unsigned char ch : text) wide.push_back(static_cast<wchar_t>(kCp437Glyphs[ch]));
  mvaddwstr(row, 0, wide.c_str());
}

}  // namespace

ColourDepth TerminalRenderer::StartColours() {
  if (!has_colors() || start_color() == ERR) return ColourDepth::kMono;
  // Pair 0 is the terminal's own colours, not white on black: a cell shown
  // without colour (monochrome display, the size notice) sends none.
  use_default_colors();
  // Sixteen colours need 16 x 16 = 256 pairs for every combination; a terminal with fewer pairs is
  // treated as having eight colours.
  if (COLORS >= 16 && COLOR_PAIRS >= 256) return ColourDepth::kSixteen;
  if (COLORS >= 8) return ColourDepth::kEight;
  return ColourDepth::kMono;
}

short TerminalRenderer::PairFor(int fg, int bg) {
  // Foreground 7 on background 1 has index 7 * 16 + 1 = 113; -1 there means that no pair has been
  // allocated yet.
  short& pair = pairs_[static_cast<std::size_t>(fg * 16 + bg)];
  if (pair >= 0) return pair;
  // When the terminal runs out of pairs, the rest share the terminal's own
  // colours (pair 0); 8-colour terminals have 63 pairs for 64 combinations.
  if (next_pair_ >= COLOR_PAIRS) return 0;
#ifdef NCURSES_EXT_COLORS
  init_extended_pair(next_pair_, fg, bg);
#else
  init_pair(next_pair_, static_cast<short>(fg), static_cast<short>(bg));
#endif
  pair = next_pair_++;
  return pair;
}

void TerminalRenderer::Render(const Video& video) {
  if (!active_ || too_small_) return;
  // A monochrome video mode or display overrides the terminal's colours, so depth can change
  // between two renders.
  const ColourDepth depth = video.Mode() == 7 || video.MonoDisplay() ? ColourDepth::kMono : depth_;
  const bool blink = video.BlinkMode();
  const int count = video.CellCount();
  // Blink mode and depth change how the same attribute looks, so a change in either makes every
  // drawn cell stale, though the cells themselves compare equal.
  const bool repaint_all =
      static_cast<int>(shown_.size()) != count || blink != shown_blink_ || depth != shown_depth_;
  if (repaint_all) {
    shown_.assign(static_cast<std::size_t>(count), Cell{});
    shown_blink_ = blink;
    shown_depth_ = depth;
  }
  for (int i = 0; i < count; ++i) {
    const Cell cell = video.Read(i);
    Cell& shown = shown_[static_cast<std::size_t>(i)];
    // On a full repaint the comparison is skipped, because a real cell may equal the default Cell
    // that just filled the copy.
    if (!repaint_all && cell == shown) continue;
    shown = cell;
    const CellStyle style = StyleForAttribute(cell.attr, blink, depth);
    const wchar_t glyph[2] = {
        (style.flags & kStyleInvisible) ? L' ' : static_cast<wchar_t>(kCp437Glyphs[cell.ch]), 0};
    const short pair = depth == ColourDepth::kMono ? short{0} : PairFor(style.fg, style.bg);
    cchar_t drawn;
    setcchar(&drawn, glyph, CursesAttributes(style.flags), pair, nullptr);
    // With 80 columns, cell 85 lands in row 1, column 5.
    mvadd_wch(i / Video::kColumns, i % Video::kColumns, &drawn);
  }
  PlaceCursor(video);
  refresh();
}

void TerminalRenderer::PlaceCursor(const Video& video) {
  const int x = video.CursorX();
  const int y = video.CursorY();
  CursorLook look = CursorLookForShape(video.CursorShape());
  // A cursor outside the screen is hidden, not clamped to the edge.
  if (x < 0 || x >= Video::kColumns || y < 0 || y >= video.Rows()) look = CursorLook::kHidden;
  const int visibility = look == CursorLook::kHidden ? 0 : look == CursorLook::kBlock ? 2 : 1;
  if (visibility != 0) move(y, x);
  // The remembered value starts at -1, which matches no visibility, so the first call sets the
  // cursor in any case.
  if (visibility != cursor_visibility_) {
    // The "very visible" cursor comes on top of the normal one (some
    // terminals' sequence for it does not show a hidden cursor); terminals
    // without it keep the normal one.
    if (visibility == 2) curs_set(1);
    curs_set(visibility);
    cursor_visibility_ = visibility;
  }
}

void TerminalRenderer::Resize(const Video& video, int rows, int columns) {
  if (!active_) return;
  resize_term(rows, columns);
  // Must be set before Render(), which draws nothing while it is true. Enough rows with too few
  // columns still counts as too small.
  too_small_ = rows < video.Rows() || columns < Video::kColumns;
  erase();
  // Makes the next refresh redraw the whole terminal, whose contents after a resize or a stop are
  // unknown to curses.
  clearok(curscr, TRUE);
  shown_.clear();
  if (too_small_) {
    DrawNotice(rows, columns);
    return;
  }
  Render(video);
}

void TerminalRenderer::DrawNotice(int rows, int columns) {
  curs_set(0);
  // Recorded so that the next PlaceCursor() sees a difference and shows the cursor again.
  cursor_visibility_ = 0;
  attrset(A_NORMAL);
  const std::string text =
      "Das Fenster ist zu klein: Kambri braucht mindestens 80 x 25 Zeichen."_cp437;
  std::vector<std::string> lines = Wrap(text, columns);
  lines.push_back({});
  const std::vector<std::string> size =
      Wrap("Jetzt sind es "_cp437 + std::to_string(columns) + " x " + std::to_string(rows) + ".",
           columns);
  lines.insert(lines.end(), size.begin(), size.end());
  // Lines that do not fit are left out, so a very low window shows only the start of the notice.
  for (int row = 0; row < rows && row < static_cast<int>(lines.size()); ++row) {
    AddCp437(row, lines[static_cast<std::size_t>(row)]);
  }
  refresh();
}

}  // namespace platform
