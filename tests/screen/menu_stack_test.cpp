// PushMenu / PopMenu around nested menus.
#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace screen_test {
namespace {

// Saves a menu's state with PushMenu, runs an inner menu that changes it, and checks that PopMenu
// brings it back. PushMenu also gives the inner menu a clean start, with DefaultChoice 1 and no
// hooks. Each push has to be matched by a pop; the depth and the heap use show whether it was.
TEST_F(MenuTest, PopMenuGivesBackWhatPushMenuSaved) {
  int outer_calls = 0;
  screen::ChoiceNumber = 300;  // kept as a byte
  screen::ChoiceLetter = 'D';
  // Longer than the saved text can be: only the first 80 characters come back.
  screen::ChoiceText = std::string(100, 'T');
  screen::DefaultChoice = 4;
  screen::MenuEscAllowed = false;
  screen::MenuBarAttr = 0x4E;
  screen::SetMenuMoveHook([&] { ++outer_calls; });
  screen::MenuHotKeyProc = [] {};
  const std::size_t used = platform_.heap().Used();

  screen::PushMenu();
  EXPECT_EQ(screen::MenuStackDepth(), 1);
  EXPECT_EQ(platform_.heap().Used(), used + 139);
  EXPECT_EQ(screen::DefaultChoice, 1);
  EXPECT_FALSE(screen::MenuMoveHook);
  EXPECT_FALSE(screen::MenuHotKeyProc);

  // The inner menu changes everything.
  FillAll(' ', kItemAttr);
  Put(5, 10, "Eins");
  Put(6, 10, "Zwei");
  screen::MenuEscAllowed = true;
  Press({key::kDown, key::kEnter});
  screen::RunMenu(10, 5, 20, 6, 0, 7);
  EXPECT_EQ(screen::ChoiceNumber, 2);
  EXPECT_EQ(outer_calls, 0);

  screen::PopMenu();
  EXPECT_EQ(screen::MenuStackDepth(), 0);
  EXPECT_EQ(platform_.heap().Used(), used);
  // The number is saved in one byte, so 300 returns as 44.
  EXPECT_EQ(screen::ChoiceNumber, 300 % 256);
  EXPECT_EQ(screen::ChoiceLetter, 'D');
  EXPECT_EQ(screen::ChoiceText, std::string(80, 'T'));
  EXPECT_EQ(screen::DefaultChoice, 4);
  EXPECT_FALSE(screen::MenuEscAllowed);
  EXPECT_EQ(screen::MenuBarAttr, 0x4E);
  ASSERT_TRUE(screen::MenuMoveHook);
  // Calling the restored hook proves that it is the outer one, since only that one raises
  // outer_calls.
  screen::MenuMoveHook();
  EXPECT_EQ(outer_calls, 1);
  EXPECT_TRUE(screen::MenuHotKeyProc);
}

TEST_F(MenuTest, StackErrorsGoToTheErrorLine) {
  ExpectErrorLine();
  screen::PopMenu();
  EXPECT_NE(Line(1).find("Fehler # 218 Leeres Menü Stack [PopMenu]"), std::string::npos);

  // A saved menu takes 139 bytes, but exactly 139 free bytes are refused; the push below succeeds
  // with 140.
  platform_.heap().SetLimit(platform_.heap().Used() + 139);
  ExpectErrorLine();
  screen::PushMenu();
  EXPECT_NE(Line(1).find("Fehler # 217 Arbeitsspeicher ungenügend [PushMenu]"), std::string::npos);
  EXPECT_EQ(screen::MenuStackDepth(), 0);

  platform_.heap().SetLimit(platform_.heap().Used() + 140);
  screen::PushMenu();
  EXPECT_EQ(screen::MenuStackDepth(), 1);
  screen::PopMenu();
}

}  // namespace
}  // namespace screen_test
