/*
 * Checks colour attributes, the colour stack, cursor shapes and the bell against the memory
 * platform, reading back the video, console, speaker, heap and fake clock. The colour, insert and
 * cursor settings are globals, so each case starts from the values the fixture's SetUp gives them.
 * Errors are read from ErrorResult because the fixture turns the halt off.
 */
#include "forms_fixture.h"

namespace forms_test {
namespace {

using ColorsTest = FormsTest;

TEST_F(ColorsTest, SetColorsFormsAttributesAsTheConsoleDoes) {
  forms::SetColors(0, 7, 7, 1);
  EXPECT_EQ(screen::SayColor, 0x70);
  EXPECT_EQ(forms::GetColor, 0x17);
  EXPECT_EQ(platform_.console().TextAttr(), 0x70);
  forms::SetColors(30, 12, 15, 4);  // 30: 14 blinking; background 12 and 7 = 4
  EXPECT_EQ(screen::SayColor, 0xCE);
  EXPECT_EQ(forms::GetColor, 0x4F);
  // GetColors splits the attribute by nibbles: 0xCE gives 14 and 12, so the blink bit returns as
  // part of the background and 30 is not given back.
  const forms::ColorPairs pairs = forms::GetColors();
  EXPECT_EQ(pairs.say_fg, 14);
  EXPECT_EQ(pairs.say_bg, 12);
  EXPECT_EQ(pairs.get_fg, 15);
  EXPECT_EQ(pairs.get_bg, 4);
}

TEST_F(ColorsTest, PushAndPopRestoreAllFourAttributes) {
  const std::size_t used = platform_.heap().Used();  // the GET table of level 1
  forms::SetColors(1, 7, 7, 1);
  forms::SetActiveGetColor(14, 4);
  forms::PushColors();
  forms::SetColors(15, 0, 0, 3);
  forms::SetActiveGetColor(0, 0);
  // Set apart from SayColor, so the pop must restore the console's attribute too.
  platform_.console().SetTextAttr(0x5A);
  forms::PopColors();
  EXPECT_EQ(screen::SayColor, 0x71);
  EXPECT_EQ(forms::GetColor, 0x17);
  EXPECT_EQ(forms::ActiveGetColor, 0x4E);
  EXPECT_EQ(platform_.console().TextAttr(), 0x71);
  EXPECT_EQ(support::ErrorResult, 0);
  EXPECT_EQ(platform_.heap().Used(), used);
}

TEST_F(ColorsTest, PopAfterAsManyPopsAsPushesReportsTheEmptyStack) {
  forms::PushColors();
  forms::PushColors();
  forms::PopColors();
  forms::PopColors();
  EXPECT_EQ(support::ErrorResult, 0);
  // The third pop meets an empty stack after two pushes.
  forms::PopColors();
  EXPECT_EQ(support::ErrorResult, 217);
  EXPECT_EQ(support::ErrorContext, "Leeres Farben Stack [PopColors]");
}

TEST_F(ColorsTest, PushWithEightBytesLeftFails) {
  // The limit is absolute, hence Used() + 8; an entry needs more than that, and the failed push
  // must leave the depth at 0.
  platform_.heap().SetLimit(platform_.heap().Used() + 8);
  forms::PushColors();
  EXPECT_EQ(support::ErrorResult, 217);
  EXPECT_EQ(support::ErrorContext, "[PushColors]");
  EXPECT_EQ(forms::ColorStackDepth(), 0);
}

TEST_F(ColorsTest, CursorShapesFollowInsertMode) {
  forms::CursorOff();
  EXPECT_EQ(platform_.video().CursorShape(), 0x2020);
  EXPECT_TRUE(forms::CursorHidden);
  forms::ToggleInsert();
  EXPECT_TRUE(forms::InsertMode);
  EXPECT_EQ(platform_.video().CursorShape(), 0x0407);
  EXPECT_FALSE(forms::CursorHidden);
  forms::ToggleInsert();
  EXPECT_EQ(platform_.video().CursorShape(), 0x0607);
}

TEST_F(ColorsTest, MonochromeModeHasItsOwnShapes) {
  platform_.video().SetMode(7);
  platform_.video().SetCursorShape(0x0607);
  forms::StartForms();
  EXPECT_EQ(forms::GetCursorShape(), 0x0C0D);
  forms::CursorOn();
  EXPECT_EQ(platform_.video().CursorShape(), 0x0C0D);
  forms::ToggleInsert();
  EXPECT_EQ(platform_.video().CursorShape(), 0x070D);
}

TEST_F(ColorsTest, TheEndOfTheProgramRestoresTheStartUpCursor) {
  forms::CursorOff();
  support::RunExitHandlers();
  EXPECT_EQ(platform_.video().CursorShape(), 0x0607);
}

TEST_F(ColorsTest, StartUpWithTooLittleHeapEndsTheProgram) {
  // The hook throws so that control leaves StartForms instead of ending the test program.
  support::SetEndProgramHook([](int code) { throw code; });
  // One byte short of the 512 that a GET table takes.
  platform_.heap().SetLimit(platform_.heap().Used() + 511);
  int exit_code = 0;
  try {
    forms::StartForms();
  } catch (int code) {
    exit_code = code;
  }
  support::SetEndProgramHook(nullptr);
  EXPECT_EQ(exit_code, 217);
  EXPECT_EQ(platform_.TextRow(3).rfind("für GET Tabelle [SAYGET4]", 0), 0u) << platform_.TextRow(3);
}

TEST_F(ColorsTest, BellSoundsCountTonesWithPauses) {
  forms::SetBell(1000, 2, 25);
  const std::uint64_t before = platform_.fake_clock().MonotonicMs();
  forms::Bell();
  // The leading 0 silences a tone still sounding; three waits of 25 ms make 75.
  EXPECT_EQ(platform_.memory_speaker().tones, (std::vector<int>{0, 1000, 0, 1000, 0}));
  EXPECT_EQ(platform_.fake_clock().MonotonicMs() - before, 3u * 25);
}

TEST_F(ColorsTest, BellWithoutBeepsOnlyStopsTheTone) {
  forms::Bell();
  EXPECT_EQ(platform_.memory_speaker().tones, (std::vector<int>{0}));
}

}  // namespace
}  // namespace forms_test
