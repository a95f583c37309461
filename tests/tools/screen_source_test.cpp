/*
 * Parses one small screen source under both palettes, writes screens back to text, and checks that
 * mistakes are reported with their line. The tests share one source: the reading test checks its
 * cells by index, and the mistake test swaps one piece of it per case. A change to that text
 * therefore shifts expected cells and line numbers alike.
 */
#include "tools/screen_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tools {
namespace {

using ::testing::HasSubstr;

constexpr char kSource[] = R"(# a small menu
screen scr7
rows 4 6
columns 10 14   # five wide
border 1 0
bar 1F 70
mode 09
menu rows 5 5 columns 11 13
colours
  f 70 07  # box
  h 74 0F
  # a comment inside the legend
  ♥ 1E
text
|┌───┐|
|│1Ä#│|
|└───┘|
attributes
|fffff|
|fh♥ff|
|fffff|
)";

screen::NamedScreen ParseOne(std::string_view text, Palette palette) {
  std::vector<screen::NamedScreen> screens;
  std::string error;
  EXPECT_TRUE(ParseScreenSource(text, palette, screens, error)) << error;
  EXPECT_EQ(screens.size(), 1u);
  // An empty result gives a default screen, because front() on an empty vector is undefined.
  return screens.empty() ? screen::NamedScreen{} : screens.front();
}

TEST(ScreenSource, ReadsEveryPartAndPicksThePalette) {
  const screen::NamedScreen colour = ParseOne(kSource, Palette::kColour);
  EXPECT_EQ(ScreenNameText(colour.name), "SCR7");
  // The order is top, left, bottom, right, whereas the source gives rows first and then columns.
  EXPECT_EQ(colour.image.rect, (screen::ScreenRect{4, 10, 6, 14}));
  EXPECT_EQ(colour.image.border, 1);
  EXPECT_EQ(colour.image.bar_attr, 0x1F);
  EXPECT_EQ(colour.image.mode, 0x09);
  EXPECT_TRUE(colour.image.has_menu);
  EXPECT_EQ(colour.image.menu, (screen::ScreenRect{5, 11, 5, 13}));
  EXPECT_EQ(colour.image.cells[0], (platform::Cell{0xDA, 0x70}));
  // Cells run row by row: index 6 is 1 * 5 + 1, the second character of the second row. Its legend
  // key h gives 74 in colour and 0F in mono.
  EXPECT_EQ(colour.image.cells[6], (platform::Cell{'1', 0x74}));
  EXPECT_EQ(colour.image.cells[7], (platform::Cell{0x8E, 0x1E}));
  // Inside a text row # is a character and starts no comment.
  EXPECT_EQ(colour.image.cells[8], (platform::Cell{'#', 0x70}));

  const screen::NamedScreen mono = ParseOne(kSource, Palette::kMono);
  EXPECT_EQ(mono.image.border, 0);
  EXPECT_EQ(mono.image.bar_attr, 0x70);
  EXPECT_EQ(mono.image.cells[0].attr, 0x07);
  EXPECT_EQ(mono.image.cells[6].attr, 0x0F);
  EXPECT_EQ(mono.image.cells[7].attr, 0x1E);  // one value serves both
}

TEST(ScreenSource, WritingAndReadingBackLosesNothing) {
  // Every character and every attribute, 00h and FFh included.
  screen::NamedScreen original;
  original.name = screen::LookupName("ALL");
  // 16 rows of 32 columns make the 512 cells filled below.
  original.image.rect = {2, 1, 17, 32};
  for (int i = 0; i < 512; ++i) {
    // The characters run through 0-255 twice while the attribute falls by one every two cells,
    // from 255 at i = 0 to 0 at i = 511.
    original.image.cells.push_back(
        {static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(255 - i / 2)});
  }
  original.image.border = 7;
  original.image.bar_attr = 0x00;
  original.image.mode = 0x29;
  const std::string text = WriteScreenSource(original);
  const screen::NamedScreen back = ParseOne(text, Palette::kColour);
  EXPECT_EQ(back.name, original.name);
  EXPECT_EQ(back.image.rect, original.image.rect);
  EXPECT_EQ(back.image.cells, original.image.cells);
  EXPECT_EQ(back.image.border, 7);
  EXPECT_EQ(back.image.bar_attr, 0x00);
  EXPECT_EQ(back.image.mode, 0x29);
  EXPECT_FALSE(back.image.has_menu);
  EXPECT_EQ(WriteScreenSource(back), text);
}

TEST(ScreenSource, SeveralScreensInOneText) {
  const screen::NamedScreen one = ParseOne(kSource, Palette::kColour);
  std::vector<screen::NamedScreen> screens;
  std::string error;
  // Both screens carry the same name and a blank line parts them; the parser must keep both.
  const std::string two = WriteScreenSource(one) + "\n" + WriteScreenSource(one);
  ASSERT_TRUE(ParseScreenSource(two, Palette::kColour, screens, error)) << error;
  EXPECT_EQ(screens.size(), 2u);
}

TEST(ScreenSource, MistakesNameTheirLine) {
  struct Case {
    std::string from, to;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"screen scr7", "screen SCREENTOOLONG", "Zeile 2: screen: ein Name von 1 bis 8 Zeichen"},
      {"rows 4 6", "rows 6 4", "Zeile 3: rows: zwei Zahlen"},
      {"border 1 0", "border 16", "Zeile 5: border: ungültiger Wert \"16\""},
      {"bar 1F 70", "bar 1G 70", "Zeile 6: bar: ungültiger Wert \"1G\""},
      {"mode 09", "modus 09", "Zeile 7: \"mode\" erwartet"},
      {"menu rows 5 5 columns 11 13", "menu 5 5", "Zeile 8: menu:"},
      {"  h 74 0F", "  h 74 0F 01", "Zeile 11: Farbe: ein Kennzeichen"},
      {"  h 74 0F", "  f 74", "Zeile 11: Farbe: Kennzeichen doppelt vergeben"},
      {"|│1Ä#│|", "|│1Ä#│", "Zeile 16: eine Zeile des Bildschirms beginnt und endet mit '|'"},
      {"|│1Ä#│|", "|│1Ä#││|", "Zeile 16: die Zeile hat 6 statt 5 Zeichen"},
      {"|│1Ä#│|", "|│1Ä€│|", "Zeile 16: Spalte 4: Zeichen nicht in Codeseite 437"},
      {"|fh♥ff|", "|fhzff|", "Zeile 20: Spalte 3: Kennzeichen \"z\" fehlt unter colours"},
      {"|fffff|\n", "", "Zeile 21: eine Zeile des Bildschirms beginnt und endet mit '|'"},
  };
  for (const Case& c : cases) {
    std::string text = kSource;
    text.replace(text.find(c.from), c.from.size(), c.to);
    std::vector<screen::NamedScreen> screens;
    std::string error;
    EXPECT_FALSE(ParseScreenSource(text, Palette::kColour, screens, error)) << c.message;
    EXPECT_THAT(error, HasSubstr(c.message));
  }
}

}  // namespace
}  // namespace tools
