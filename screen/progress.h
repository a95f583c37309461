// The progress display: a framed bar that grows with every record the
// table engine reads from one table, optionally under a percentage scale.
// The engine's record-read hook (table::ProgressHook) drives it while it is
// running.
#pragma once

#include <cstdint>
#include <string_view>

namespace screen {

// The fill character; DDh (left half block) asks for half-cell resolution
// drawn with full blocks (DBh) and a closing half block.
inline std::uint8_t ProgressBarChar = 0xDD;
// Shows the scale whatever the title says.
inline bool ProgressScaleAlways = false;

// The box (coordinate mode applied now), its frame style and title. A
// "WITHSCALE" in the title (any case) asks for the scale and is cut out;
// the title is trimmed of trailing blanks and kept to 80 characters.
void SetProgressBox(int left, int top, int right, int bottom, std::uint8_t style,
                    std::string_view title);
// Frame and scale colours, bar colours.
void SetProgressColors(int frame_fg, int frame_bg, int bar_fg, int bar_bg);

// Shows the box over the current table and installs the update step in
// the engine. Nothing when no table is open, it holds fewer than 2
// records, or the box is less than 3 rows high. A running display is ended
// first.
void StartProgress();
// Puts back the screen under the box and uninstalls the update step.
void EndProgress();
bool ProgressActive();

// Part of StartMessageBoxes: no display running, every setting at its
// start value.
void ResetProgressDisplay();

}  // namespace screen
