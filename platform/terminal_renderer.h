// Shows the video array on the curses screen: every cell through the CP437
// glyph table (control codes as their glyphs, never as raw bytes), only the
// cells that changed since the last render, the cursor where and as the
// BIOS shape says. A terminal smaller than the logical screen shows a German
// notice instead, until it is large enough; then everything is repainted.
#pragma once

#include <vector>

#include "platform/terminal_style.h"
#include "platform/video.h"

namespace platform {

class TerminalRenderer : public ScreenRenderer {
 public:
  // Starts the terminal's colours and tells how many it has. Needs the
  // curses screen.
  static ColourDepth StartColours();

  explicit TerminalRenderer(ColourDepth depth) : depth_(depth) {}

  void Render(const Video& video) override;
  // The terminal now has rows x columns: shows the notice or repaints.
  void Resize(const Video& video, int rows, int columns);
  // After Shutdown nothing is drawn any more.
  void Deactivate() { active_ = false; }
  // The notice shows instead of the screen.
  bool TooSmall() const { return active_ && too_small_; }

 private:
  void DrawNotice(int rows, int columns);
  void PlaceCursor(const Video& video);
  short PairFor(int fg, int bg);

  ColourDepth depth_;
  bool active_ = true;
  bool too_small_ = false;
  // What the terminal shows; empty after a resize (everything repaints).
  std::vector<Cell> shown_;
  bool shown_blink_ = true;
  ColourDepth shown_depth_ = ColourDepth::kMono;
  int cursor_visibility_ = -1;
  // Colour pair of each (fg, bg) combination, allocated on demand.
  std::vector<short> pairs_ = std::vector<short>(256, -1);
  short next_pair_ = 1;
};

}  // namespace platform
