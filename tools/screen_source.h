// The text form of library screens, written and read by `kambri-tool lib`.
// A file holds one or more screens; '#' starts a comment outside the grids.
//
//   screen SCR7                  name, at most 8 characters (upper-cased)
//   rows 4 8                     stored rows top .. bottom
//   columns 17 40                columns left .. right
//   border 1 0                   border colour 0-15 [monochrome value]
//   bar 1F 70                    menu bar attribute, hex [monochrome]
//   mode 09                      blink mode control byte, hex
//   menu rows 5 7 columns 18 39  menu rectangle (stored rows), or: menu none
//   colours                      legend: key, attribute hex [monochrome]
//     f 70 07  # Kasten
//     h 74 0F  # Kennbuchstabe
//   text                         one line per row, framed by '|', exactly
//   |┌──────┐|                   as wide as the screen, UTF-8; ␀ is 00h
//   ...
//   attributes                   the same grid of legend keys
//   |ffffffff|
//   ...
//
// The monochrome values are used when the sources are read for the
// monochrome library; where one is missing the colour value serves both.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/library_format.h"

namespace tools {

enum class Palette { kColour, kMono };

// Appends the screens of one source text. On an error returns false with
// "line N: reason" in error (UTF-8).
bool ParseScreenSource(std::string_view text, Palette palette,
                       std::vector<screen::NamedScreen>& screens, std::string& error);

// One screen in the text form above (single attribute values, a generated
// legend naming the colours).
std::string WriteScreenSource(const screen::NamedScreen& screen);

// The name for messages and file names: UTF-8, trailing blanks removed.
std::string ScreenNameText(const screen::ScreenName& name);

}  // namespace tools
