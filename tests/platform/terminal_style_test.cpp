/*
 * Checks how PC text attributes and cursor shapes turn into terminal styles. A table pairs
 * attribute bytes with the expected style for each colour depth, and two loops then cover the
 * whole range of attributes and colour numbers for rules that hold without exception. The
 * functions under test are called with plain values, so the cases do not depend on each other or
 * on their order.
 */
#include "platform/terminal_style.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// One row of the table: the three inputs of StyleForAttribute and its result. A colour of -1 in
// expected means that no colour is set.
struct StyleCase {
  ColourDepth depth;
  bool blink_mode;
  std::uint8_t attr;
  CellStyle expected;
};

// Terminal colour numbers for the readability of the table.
constexpr int kBlack = 0, kRed = 1, kGreen = 2, kYellow = 3, kBlue = 4, kCyan = 6, kWhite = 7;
// Added to a base colour to get its bright form: white 7 + 8 = 15.
constexpr int kBright = 8;

// The low four bits are the foreground, the next three the background. For 0x4E the foreground 14
// is bright PC yellow, which becomes 3 + 8 = 11, and background 4 is PC red, which becomes 1. Bit
// 7 means blinking or a bright background, depending on blink_mode: 0x9F gives blinking on blue in
// one case and steady bright blue in the other.
const StyleCase kStyleCases[] = {
    // 16 colours: red and blue swap, intensity is a bright colour.
    {ColourDepth::kSixteen, true, 0x07, {kWhite, kBlack, 0}},
    {ColourDepth::kSixteen, true, 0x01, {kBlue, kBlack, 0}},
    {ColourDepth::kSixteen, true, 0x04, {kRed, kBlack, 0}},
    {ColourDepth::kSixteen, true, 0x1F, {kWhite + kBright, kBlue, 0}},
    {ColourDepth::kSixteen, true, 0x4E, {kYellow + kBright, kRed, 0}},
    {ColourDepth::kSixteen, true, 0x32, {kGreen, kCyan, 0}},
    {ColourDepth::kSixteen, true, 0x9F, {kWhite + kBright, kBlue, kStyleBlink}},
    {ColourDepth::kSixteen, false, 0x9F, {kWhite + kBright, kBlue + kBright, 0}},
    {ColourDepth::kSixteen, false, 0xC0, {kBlack, kRed + kBright, 0}},
    // 8 colours: intensity is bold, bit 7 blinks whatever the mode.
    {ColourDepth::kEight, true, 0x1F, {kWhite, kBlue, kStyleBold}},
    {ColourDepth::kEight, true, 0x0C, {kRed, kBlack, kStyleBold}},
    {ColourDepth::kEight, true, 0x9E, {kYellow, kBlue, kStyleBold | kStyleBlink}},
    {ColourDepth::kEight, false, 0xC0, {kBlack, kRed, kStyleBlink}},
    // Monochrome: bright is bold, a light background is reverse video and
    // a foreground colour on it underlines too.
    {ColourDepth::kMono, true, 0x07, {-1, -1, 0}},
    {ColourDepth::kMono, true, 0x0F, {-1, -1, kStyleBold}},
    {ColourDepth::kMono, true, 0x70, {-1, -1, kStyleReverse}},
    {ColourDepth::kMono, true, 0x71, {-1, -1, kStyleReverse | kStyleUnderline}},
    {ColourDepth::kMono, true, 0x17, {-1, -1, kStyleReverse | kStyleUnderline}},
    {ColourDepth::kMono, true, 0x78, {-1, -1, kStyleBold | kStyleReverse}},
    {ColourDepth::kMono, true, 0x1F, {-1, -1, kStyleBold | kStyleReverse | kStyleUnderline}},
    {ColourDepth::kMono, true, 0x01, {-1, -1, kStyleUnderline}},
    {ColourDepth::kMono, true, 0x09, {-1, -1, kStyleBold | kStyleUnderline}},
    {ColourDepth::kMono, true, 0x04, {-1, -1, 0}},
    {ColourDepth::kMono, true, 0x00, {-1, -1, kStyleInvisible}},
    {ColourDepth::kMono, true, 0x87, {-1, -1, kStyleBlink}},
    {ColourDepth::kMono, false, 0x87, {-1, -1, 0}},
    {ColourDepth::kMono, true, 0xF0, {-1, -1, kStyleReverse | kStyleBlink}},
    {ColourDepth::kMono, true, 0xF1, {-1, -1, kStyleReverse | kStyleUnderline | kStyleBlink}},
};

TEST(TerminalStyle, MapsAttributesForEachColourDepth) {
  for (const StyleCase& c : kStyleCases) {
    const CellStyle got = StyleForAttribute(c.attr, c.blink_mode, c.depth);
    // The casts to int matter because a std::uint8_t would be streamed as a character.
    EXPECT_EQ(got, c.expected) << "attr " << std::hex << int{c.attr} << " depth "
                               << static_cast<int>(c.depth) << " blink " << c.blink_mode
                               << " got fg " << std::dec << got.fg << " bg " << got.bg << " flags "
                               << int{got.flags};
  }
}

TEST(TerminalStyle, MonochromeUsesNoColourForAnyAttribute) {
  for (const bool blink_mode : {true, false}) {
    // The counter is an int because a std::uint8_t could never reach 256 and the loop would not
    // end.
    for (int attr = 0; attr < 256; ++attr) {
      const CellStyle got =
          StyleForAttribute(static_cast<std::uint8_t>(attr), blink_mode, ColourDepth::kMono);
      EXPECT_EQ(got.fg, -1) << std::hex << attr;
      EXPECT_EQ(got.bg, -1) << std::hex << attr;
    }
  }
}

// Sixteen inputs, results within 0 to 15 and no repeats together prove that the mapping is a
// permutation. Mapping twice must lead back: PC blue 1 becomes 4, and 4 becomes 1.
TEST(TerminalStyle, EveryPcColourMapsToADistinctTerminalColour) {
  bool seen[16] = {};
  for (int pc = 0; pc < 16; ++pc) {
    const int colour = PcToTerminalColour(pc);
    // These two must stop the test at once, since colour is used as an index into seen below.
    ASSERT_GE(colour, 0);
    ASSERT_LT(colour, 16);
    EXPECT_FALSE(seen[colour]) << pc;
    seen[colour] = true;
    EXPECT_EQ(PcToTerminalColour(colour), pc) << "the swap is its own inverse";
  }
}

TEST(TerminalStyle, CursorShapes) {
  // The high byte is the first scan line of the cursor and the low byte the last. 0x0607 is the
  // usual underline and 0x0007 fills the cell. Bit 5 of the high byte hides the cursor, as in
  // 0x2607, and so does a start below the end, as in 0x0706.
  const struct {
    std::uint16_t shape;
    CursorLook look;
  } cases[] = {
      {0x0607, CursorLook::kNormal}, {0x0B0C, CursorLook::kNormal}, {0x0007, CursorLook::kBlock},
      {0x0407, CursorLook::kBlock},  {0x000D, CursorLook::kBlock},  {0x2020, CursorLook::kHidden},
      {0x2607, CursorLook::kHidden}, {0x0706, CursorLook::kHidden},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CursorLookForShape(c.shape), c.look) << std::hex << c.shape;
  }
}

}  // namespace
}  // namespace platform
