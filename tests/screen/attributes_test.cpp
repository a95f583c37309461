/*
 * Pins how a colour attribute is turned into the one shown, through a translation table or the
 * monochrome rules, and how letters of code page 437 are upper-cased. The mapping depends on
 * global settings in screen, so the tests first check the result without them and then switch them
 * on one at a time.
 */
#include <array>
#include <vector>

#include "screen_fixture.h"

namespace screen_test {
namespace {

using AttributesTest = ScreenTest;

// The blink bit (80h) is kept. A background other than black gives 70h; on black, a bright
// foreground gives 0Fh and a dark one 07h. So 8Ch becomes 8Fh and F1h becomes F0h.
TEST_F(AttributesTest, MonoAttr) {
  const std::vector<std::pair<int, int>> cases = {
      {0x1E, 0x70}, {0x0E, 0x0F}, {0x8C, 0x8F}, {0x04, 0x07}, {0x00, 0x07},
      {0x70, 0x70}, {0xF1, 0xF0}, {0x08, 0x0F}, {0x07, 0x07}, {0x87, 0x87},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(screen::MonoAttr(static_cast<std::uint8_t>(in)), out) << std::hex << in;
  }
}

TEST_F(AttributesTest, TranslateAttrKeepsTheBlinkBit) {
  std::array<std::uint8_t, 128> table{};
  for (int i = 0; i < 128; ++i) table[i] = static_cast<std::uint8_t>(127 - i);
  EXPECT_EQ(screen::TranslateAttr(0x1E), 0x1E) << "no table";
  screen::AttrTable = table.data();
  EXPECT_EQ(screen::TranslateAttr(0x00), 0x7F);
  // The low seven bits pick the entry: 9Eh looks up 1Eh, finds 61h and gets its blink bit back,
  // E1h.
  EXPECT_EQ(screen::TranslateAttr(0x9E), 0x80 | (127 - 0x1E));
}

TEST_F(AttributesTest, ScreenAttrPrefersTheTableOverMonoMapping) {
  std::array<std::uint8_t, 128> table{};
  table.fill(0x30);
  EXPECT_EQ(screen::ScreenAttr(0x1E), 0x1E);
  screen::ForceMono();
  EXPECT_TRUE(screen::MonoMapping);
  EXPECT_EQ(screen::ScreenAttr(0x1E), 0x70);
  screen::AttrTable = table.data();
  EXPECT_EQ(screen::ScreenAttr(0x1E), 0x30);
}

// What the program writes itself (the chosen sort order's label in 71h)
// is not mapped: the terminal has to show it without colour.
TEST_F(AttributesTest, ForceMonoMakesTheDisplayMonochrome) {
  EXPECT_FALSE(platform_.video().MonoDisplay());
  screen::ForceMono();
  EXPECT_TRUE(platform_.video().MonoDisplay());
  EXPECT_EQ(platform_.video().Mode(), 3) << "the video mode stays as it was";
}

// Accented letters map to their capitals, such as 84h to 8Eh, while E1h (ß) has none and stays.
// The characters just outside a-z, ` and {, must not change.
TEST_F(AttributesTest, UpcaseGerman) {
  const std::vector<std::pair<std::uint8_t, std::uint8_t>> cases = {
      {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'1', '1'},   {0x84, 0x8E}, {0x94, 0x99},
      {0x81, 0x9A}, {0xA4, 0xA5}, {0x82, 0x90}, {0x86, 0x8F}, {0x87, 0x80}, {0x91, 0x92},
      {0xE1, 0xE1}, {0x8E, 0x8E}, {'{', '{'},   {'`', '`'},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(screen::UpcaseGerman(in), out) << int{in};
}

}  // namespace
}  // namespace screen_test
