// Framed boxes with shadow and title, and their opening animation.
#pragma once

#include <cstdint>
#include <string_view>

namespace screen {

// Frame style: the low 6 bits choose the characters (0 none, 1 single,
// 2 double, 3 solid block, 4 double sides, 5 double top and bottom; any
// other value is 1 without shadow), bit 7 asks for a shadow, bit 6 for the
// ExplodeBox animation.
inline constexpr std::uint8_t kShadowBit = 0x80;
inline constexpr std::uint8_t kExplodeBit = 0x40;
// Attribute of a shadow (dark grey on black, characters kept).
inline constexpr std::uint8_t kShadowAttr = 0x08;

// Screen coordinates, 1-based. Frame and title in SayColor.
void DrawBox(int left, int top, int right, int bottom, std::uint8_t style, std::string_view title);
// DrawBox with the coordinate mode of SAY output ((row, column), 0-based
// while CoordMode is on) and the animation ExplodeMode asks for.
void ExplodeBox(int left, int top, int right, int bottom, std::uint8_t style,
                std::string_view title);

}  // namespace screen
