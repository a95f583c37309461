// The error box: the error left in the error state, shown while the
// program goes on.
#include "screen/error_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.h"
#include "screen/message_box.h"
#include "support/errors.h"

namespace screen_test {
namespace {

// Rows 12-17 as the idle procedure saw them while the box waited.
std::vector<std::string> shown_rows;
void KeepRows() {
  auto& platform = static_cast<platform::MemoryPlatform&>(platform::Current());
  shown_rows.clear();
  for (int row = 11; row <= 16; ++row) shown_rows.push_back(platform.TextRow(row));
}

class ErrorBoxTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    screen::StartMessageBoxes();
    support::IdleProc = KeepRows;
    shown_rows.clear();
  }
  void TearDown() override {
    support::IdleProc = nullptr;
    support::ErrorResult = 0;
    support::ErrorContext.clear();
    MenuTest::TearDown();
  }
};

// The error line, each line of the context, the prompt; a key typed before
// the box appeared does not acknowledge it, the next one does. The context
// is used up, the number stays.
TEST_F(ErrorBoxTest, ShowsNumberMessageAndContextUntilAKey) {
  FillAll('.', 0x1E);
  support::ErrorResult = 101;
  support::ErrorContext = "Datei:  KAMBRI.DBF\n[Replace/Append/PutDbfRecord]";
  platform_.keys().Add(key::Typed('x'));
  platform::Current().keyboard().KeyPressed();  // typed ahead
  platform_.keys().Pause();
  platform_.keys().Add(key::Typed('y'));
  screen::ErrorMessageBox();
  EXPECT_TRUE(platform_.keys().Empty());
  ASSERT_EQ(shown_rows.size(), 6u);
  EXPECT_NE(shown_rows[1].find("│ Fehler Nr. 101 (Disketten-/Festplattenschreibfehler) │"),
            std::string::npos)
      << shown_rows[1];
  EXPECT_NE(shown_rows[2].find("│ Datei:  KAMBRI.DBF "), std::string::npos) << shown_rows[2];
  EXPECT_NE(shown_rows[3].find("│ [Replace/Append/PutDbfRecord] "), std::string::npos)
      << shown_rows[3];
  EXPECT_NE(shown_rows[4].find("│ Weiter: Taste drücken. "), std::string::npos) << shown_rows[4];
  EXPECT_NE(shown_rows[5].find("└"), std::string::npos) << shown_rows[5];
  EXPECT_EQ(support::ErrorResult, 101);
  EXPECT_TRUE(support::ErrorContext.empty());
  EXPECT_FALSE(screen::MsgBoxOpen);
  EXPECT_EQ(Text(13, 1, 80), std::string(80, '.'));  // the screen as before
}

// A context wider than the box goes on in the next row, after the last
// directory separator that fits: the file it names is shown whole.
TEST_F(ErrorBoxTest, AWideContextIsShownWhole) {
  const std::string directory = "/home/anna/Fotos/" + std::string(50, 'a') + "/";
  support::ErrorResult = 101;
  support::ErrorContext = "Datei:  " + directory + "KAMBRI4.IND [AppendKeys]";
  platform_.keys().Pause();
  platform_.keys().Add(key::Typed('y'));
  screen::ErrorMessageBox();
  ASSERT_EQ(shown_rows.size(), 6u);
  EXPECT_NE(shown_rows[2].find("│ Datei:  " + directory + " "), std::string::npos) << shown_rows[2];
  EXPECT_NE(shown_rows[3].find("│ KAMBRI4.IND [AppendKeys] "), std::string::npos) << shown_rows[3];
  EXPECT_NE(shown_rows[4].find("│ Weiter: Taste drücken. "), std::string::npos) << shown_rows[4];
}

TEST_F(ErrorBoxTest, NoErrorShowsNothing) {
  FillAll('.', 0x1E);
  support::ErrorResult = 0;
  screen::ErrorMessageBox();
  EXPECT_TRUE(shown_rows.empty());
  EXPECT_EQ(Text(13, 1, 80), std::string(80, '.'));
}

}  // namespace
}  // namespace screen_test
