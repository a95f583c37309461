/*
 * Raises run-time errors on a memory platform and reads back what they leave on the screen, on
 * stderr, at the speaker and in the shared error state. ExitCodeOf separates the two outcomes: a
 * number when the error ended the program, nullopt when the call came back. Tests that check how
 * far the error window reaches, or that none appears, call FillScreen first, because rows still
 * holding the pattern show what was not painted. Hooks and flags must likewise be set before the
 * error is raised.
 */
#include <string>
#include <vector>

#include "support_fixture.h"

namespace support_test {
namespace {

using ErrorScreenTest = SupportTest;

// Has to differ from the 0x0E of the error window, or an untouched row would pass for a painted
// one.
constexpr std::uint8_t kOldAttr = 0x1F;

// Fills the screen with a pattern, so untouched rows can be told apart.
void FillScreen(platform::MemoryPlatform& p) {
  p.video().Fill(0, p.video().CellCount(), platform::Cell{'x', kOldAttr});
}

// Two hex digits per cell, high nibble first, so a row is 160 characters long: 0x1F gives "1F1F"
// and so on.
std::string AttrRow(std::uint8_t attr) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string row;
  for (int i = 0; i < 80; ++i) {
    row.push_back(kHex[attr >> 4]);
    row.push_back(kHex[attr & 0x0F]);
  }
  return row;
}

TEST_F(ErrorScreenTest, ShowsNumberMessageAndContextThenEnds) {
  FillScreen(platform_);
  // Parked away from (0, 6), so the cursor check below passes only if the error screen moved it.
  platform_.video().SetCursor(30, 12);

  const auto exit_code =
      ExitCodeOf([] { support::RaiseError(2, "Fehler beim Öffnen von KAMBRI.DBF [USE]"_cp437); });

  ASSERT_EQ(exit_code, 2);
  EXPECT_EQ(platform_.TextRow(0), Row(""));
  EXPECT_EQ(platform_.TextRow(1), Row("Programmhalt."));
  // After one blank the number takes at least three places: 2 is padded with two more blanks, 216
  // fills them and 1019 runs over to four.
  EXPECT_EQ(platform_.TextRow(2), Row("Fehler Nr.   2 (Datei nicht gefunden)"));
  EXPECT_EQ(platform_.TextRow(3), Row("Fehler beim Öffnen von KAMBRI.DBF [USE]"));
  EXPECT_EQ(platform_.TextRow(4), std::string(80, '-'));
  EXPECT_EQ(platform_.TextRow(5), Row(""));
  for (int row = 0; row <= 5; ++row) EXPECT_EQ(platform_.AttrRow(row), AttrRow(0x0E)) << row;
  EXPECT_EQ(platform_.TextRow(6), std::string(80, 'x'));
  EXPECT_EQ(platform_.AttrRow(6), AttrRow(kOldAttr));

  EXPECT_EQ(platform_.video().CursorX(), 0);
  EXPECT_EQ(platform_.video().CursorY(), 6);
  const platform::TextWindow window = platform_.console().Window();
  EXPECT_EQ(window.top, 1);
  EXPECT_EQ(window.bottom, 25);
  EXPECT_EQ(support::ErrorResult, 2);
  EXPECT_TRUE(support::ErrorContext.empty());
  EXPECT_EQ(platform_.memory_speaker().tones, (std::vector<int>{800, 0}));
}

// A one-line context takes six rows. The two line feeds here add two and the key prompt one, so
// rows 0 to 8 are painted and the cursor lands on row 9.
TEST_F(ErrorScreenTest, LineFeedsAndKeyWaitGrowTheWindow) {
  FillScreen(platform_);
  support::WaitAfterError = true;
  // Queued before the error is raised, because the wait happens inside the call and has to find a
  // key.
  platform_.keys().Type("q");

  const auto exit_code = ExitCodeOf([] { support::RaiseError(216, "eins\n\rzwei\n\rdrei"); });

  ASSERT_EQ(exit_code, 216);
  EXPECT_EQ(platform_.TextRow(2), Row("Fehler Nr. 216 (Unzulässige Größe des Datenpuffers)"));
  EXPECT_EQ(platform_.TextRow(3), Row("eins"));
  EXPECT_EQ(platform_.TextRow(4), Row("zwei"));
  EXPECT_EQ(platform_.TextRow(5), Row("drei"));
  EXPECT_EQ(platform_.TextRow(6), Row("Weiter: Taste drücken."));
  EXPECT_EQ(platform_.TextRow(7), std::string(80, '-'));
  EXPECT_EQ(platform_.TextRow(8), Row(""));
  for (int row = 0; row <= 8; ++row) EXPECT_EQ(platform_.AttrRow(row), AttrRow(0x0E)) << row;
  EXPECT_EQ(platform_.TextRow(9), std::string(80, 'x'));
  EXPECT_EQ(platform_.video().CursorY(), 9);
  EXPECT_TRUE(platform_.keys().Empty());
}

// The message of 1019 is longer than a row: the line wraps inside the
// window, which scrolls by one row as the rule is written.
TEST_F(ErrorScreenTest, FourDigitNumbersFillTheirPlace) {
  ASSERT_EQ(ExitCodeOf([] { support::RaiseError(1019, "[MemoRead]"); }),
            support::ExitCodeFor(1019));
  EXPECT_EQ(platform_.TextRow(0), Row("Programmhalt."));
  // 29 counts bytes, not columns: the umlaut takes two bytes in UTF-8, so this is the first 28
  // columns.
  EXPECT_EQ(platform_.TextRow(1).substr(0, 29), "Fehler Nr. 1019 (Unzulässige");
  // The break falls inside a word: 17 columns stand before the message, which leaves 63 for its
  // text, up to "Memof".
  EXPECT_EQ(platform_.TextRow(2), Row("eld in der Datei)"));
  EXPECT_EQ(platform_.TextRow(3), Row("[MemoRead]"));
}

TEST_F(ErrorScreenTest, UnknownNumberStillShowsTheScreen) {
  ASSERT_EQ(ExitCodeOf([] { support::RaiseError(77, ""); }), 77);
  EXPECT_EQ(platform_.TextRow(2), Row("Fehler Nr.  77 (Unbekannter Fehler)"));
}

TEST_F(ErrorScreenTest, WritesTheErrorToStderrToo) {
  ::testing::internal::CaptureStderr();
  // The exit code is of no interest, but ExitCodeOf still has to catch ProgramEnded.
  ExitCodeOf([] { support::RaiseError(2, "KAMBRI.MSK wird geöffnet [Label]"_cp437); });
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Programmhalt.\nFehler Nr.   2 (Datei nicht gefunden)\n"
            "KAMBRI.MSK wird geöffnet [Label]\n");
}

TEST_F(ErrorScreenTest, NoErrorMeansNoScreen) {
  FillScreen(platform_);
  support::ErrorResult = 0;
  EXPECT_EQ(ExitCodeOf([] { support::ShowErrorAndHalt(); }), std::nullopt);
  EXPECT_EQ(platform_.TextRow(0), std::string(80, 'x'));
}

TEST_F(ErrorScreenTest, WithoutHaltingTheStateStaysForTheCaller) {
  FillScreen(platform_);
  support::DisableErrorHalt();
  EXPECT_EQ(ExitCodeOf([] { support::RaiseError(5, "[Test]"); }), std::nullopt);
  EXPECT_EQ(support::ErrorResult, 5);
  EXPECT_EQ(support::ErrorContext, "[Test]");
  EXPECT_EQ(platform_.TextRow(0), std::string(80, 'x'));
}

int user_proc_calls = 0;

TEST_F(ErrorScreenTest, UserErrorProcReplacesTheScreen) {
  FillScreen(platform_);
  user_proc_calls = 0;
  support::UserErrorProc = [] { ++user_proc_calls; };
  EXPECT_EQ(ExitCodeOf([] { support::RaiseError(3, "[Test]"); }), std::nullopt);
  EXPECT_EQ(user_proc_calls, 1);
  EXPECT_EQ(support::ErrorResult, 3);
  EXPECT_EQ(platform_.TextRow(0), std::string(80, 'x'));
}

TEST_F(ErrorScreenTest, ContextIsCutTo255Characters) {
  // Halting has to be off: ending the program empties the context, and nothing here would catch
  // the exception.
  support::DisableErrorHalt();
  support::RaiseError(220, std::string(300, 'a'));
  EXPECT_EQ(support::ErrorContext.size(), 255u);
}

TEST_F(ErrorScreenTest, ManyLineFeedsStayOnTheScreen) {
  // Forty line feeds ask for more rows than the screen has, so window and cursor must stop at the
  // last one, row 24.
  ASSERT_EQ(ExitCodeOf([] { support::RaiseError(2, std::string(40, '\n')); }), 2);
  EXPECT_EQ(platform_.AttrRow(24), AttrRow(0x0E));
  EXPECT_EQ(platform_.video().CursorY(), 24);
}

}  // namespace
}  // namespace support_test
