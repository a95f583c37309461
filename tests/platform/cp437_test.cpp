/*
 * Checks the conversion between UTF-8 and code page 437 in both directions and the _cp437 literal
 * suffix. Characters the code page lacks are dropped and reported through the complete flag.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Cp437Test, LiteralHoldsCodePageBytes) {
  EXPECT_EQ("Löschen"_cp437, "L\x94schen");
  EXPECT_EQ("äöüÄÖÜß"_cp437, "\x84\x94\x81\x8E\x99\x9A\xE1");
  EXPECT_EQ("╔═╗"_cp437, "\xC9\xCD\xBB");
  EXPECT_EQ("a\r\n"_cp437, "a\r\n");
}

TEST(Cp437Test, Utf8ToCp437DropsWhatTheCodePageLacks) {
  bool complete = false;
  // The literal is split because "\xE1e" would be read as one hex escape.
  EXPECT_EQ(Utf8ToCp437("Grüße", &complete),
            "Gr\x81\xE1"
            "e");
  EXPECT_TRUE(complete);
  EXPECT_EQ(Utf8ToCp437("a€b", &complete), "ab");
  EXPECT_FALSE(complete);
  EXPECT_EQ(Utf8ToCp437("x\xC3", &complete), "x");  // cut sequence
  EXPECT_FALSE(complete);
  // The beta shares code 0xE1 with the sharp s.
  EXPECT_EQ(Utf8ToCp437("βμ"), "\xE1\xE6");
}

TEST(Cp437Test, Cp437ToUtf8RoundTripsEveryByte) {
  std::string all;
  for (int code = 1; code < 256; ++code) all.push_back(static_cast<char>(code));
  bool complete = false;
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all), &complete), all);
  EXPECT_TRUE(complete);
  EXPECT_EQ(Cp437ToUtf8("\x01\x84"), "\x01ä");  // control codes stay controls
}

}  // namespace
}  // namespace platform
