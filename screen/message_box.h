// Message boxes: one call for every short dialogue. A framed box in the
// middle of the screen shows the lines of a text (separated by ';') and
// either waits for one key of a set and returns it, or stays while the
// program works until CloseMessageBox or the next box. Options inside the
// text: "CENTERTEXT" centres every line, "TIMEOUT=" and a number of seconds
// ends the wait by itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace screen {

// Top row of the box; 255 centres it vertically.
inline constexpr std::uint8_t kCentredBox = 255;
inline std::uint8_t MsgBoxTop = 12;
// Frame style (as for DrawBox) and the title in the top frame line.
inline std::uint8_t MsgBoxStyle = 1;
inline std::string MsgBoxTitle;
// A key set consisting of exactly one of these characters asks for no
// wait; with NoWaitKey1 the cursor shape is restored at once, with
// NoWaitKey2 the cursor stays hidden until CloseMessageBox.
inline constexpr char NoWaitKey1 = '\0';
inline constexpr char NoWaitKey2 = '\1';
// A no-wait box is on the screen.
inline bool MsgBoxOpen = false;
// Where the caller may place an input field after the box (set by every
// box: the box's left frame column, and MsgBoxTop).
inline int MsgInputCol = 40;
inline int MsgInputRow = 12;

// Shows the box and returns the key pressed, upper-cased with
// UpcaseGerman; an empty key set accepts any key, an extended key counts
// as character 0. Returns 0 after a timeout, for a no-wait box, and for a
// text that is empty once its options are removed.
std::uint8_t MessageBox(std::string_view text, std::string_view keys);
// Removes a no-wait box and restores the cursor shape.
void CloseMessageBox();
// MsgBoxTop := top (one more in coordinate mode, unless 255), MsgInputRow
// the same; style and title (at most 80 characters).
void SetMessageBox(int top, std::uint8_t style, std::string_view title);
void SetMessageColors(int frame_fg, int frame_bg, int text_fg, int text_bg);

// Everything the setting calls above change, for a dialog that sets its
// own message boxes and puts the caller's back afterwards.
struct MessageBoxSettings {
  std::uint8_t top = 12;
  std::uint8_t style = 1;
  std::string title;
  std::uint8_t frame_attr = 0x07;
  std::uint8_t text_attr = 0x07;
};
MessageBoxSettings SavedMessageBox();
void RestoreMessageBox(const MessageBoxSettings& settings);

// Start-up of the message boxes and the progress display: every setting
// at its start value.
void StartMessageBoxes();

}  // namespace screen
