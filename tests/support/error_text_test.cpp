/*
 * Pins the German texts that ErrorText returns, including the one shared by the network numbers
 * and the fallback for unknown ones. The texts are code page 437, so the table is compared after
 * conversion to UTF-8, while a separate test looks at a raw byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "support/errors.h"

namespace {

struct MessageCase {
  int code;
  const char* utf8;
};

// The blanks at the end of 12 and 1004 are part of the expected text; trimming either would fail
// here.
TEST(ErrorTextTest, MessagesAreExactIncludingTrailingBlanks) {
  const MessageCase cases[] = {
      {1, "Unzulässige DOS-Funktionsnr."},
      {2, "Datei nicht gefunden"},
      {12, "Unzulässiger Dateizugriff "},
      {18, "Zu viele Dateien geöffnet"},
      {36, "Überlauf des gemeinsamen Dateipuffers"},
      {106, "Unzulässiges Zahlenfomat"},
      {162, "Hardwarefehler"},
      {205, "Fließkommaüberlauf"},
      {215, "Keine Datenbank (bzw.kein Arbeitsbereich) geöffnet."},
      {217, "Zu wenig Platz im Arbeitsspeicher"},
      {220, "Unzulässiger Parameter"},
      {242, "Negative Zeitangabe"},
      {254, "Interner ZENTA-Fehler"},
      {1004, "Speichermedium voll          "},
      {1019, "Unzulässige Memooperation: Datei nicht geöffnet oder kein Memofeld in der Datei"},
      {1202, "Semaphore Dateifehler"},
  };
  for (const MessageCase& c : cases) {
    EXPECT_EQ(platform::Cp437ToUtf8(support::ErrorText(c.code)), c.utf8) << "number " << c.code;
  }
}

TEST(ErrorTextTest, TextsAreCodePage437) {
  // The literal is split after \x94 because a hex escape takes in all hex digits that follow, and
  // "ff" would join it.
  EXPECT_EQ(support::ErrorText(4),
            "Zu viele Dateien ge\x94"
            "ffnet");
}

TEST(ErrorTextTest, NetworkRangeAndUnknownNumbers) {
  for (const int code : {1203, 1250, 1299}) {
    EXPECT_EQ(support::ErrorText(code), "Netzwerkfehler") << code;
  }
  // 1300 marks the upper edge of the network range, whose last number tested above is 1299.
  for (const int code : {0, 7, 14, 37, 107, 227, 255, 1000, 1006, 1103, 1300, -1}) {
    EXPECT_EQ(support::ErrorText(code), "Unbekannter Fehler") << code;
  }
}

}  // namespace
