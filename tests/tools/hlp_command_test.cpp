// `kambri-tool hlp build`: the help source becomes the file the editor
// reads, or is refused with the reason.
#include <gtest/gtest.h>

#include <string>

#include "tools/hlp_command.h"

namespace {

TEST(HlpCommandTest, BuildsOrSaysWhy) {
  struct Case {
    const char* what;
    std::string source;
    std::string help;  // empty: refused
  };
  for (const Case& c : {
           Case{"a topic", "*Thema\nGrüße\n#\n",
                "*Thema\r\nGr\x81\xE1"
                "e\r\n#\r\n"},
           Case{"no topic", "nur Text\n", ""},
           Case{"outside the code page", "*Thema\n€\n#\n", ""},
           Case{"a control character", "*Thema\n\x01\n#\n", ""},
       }) {
    SCOPED_TRACE(c.what);
    std::string help;
    const std::string error = tools::BuildHelp(c.source, help);
    EXPECT_EQ(error.empty(), !c.help.empty()) << error;
    if (!c.help.empty()) {
      EXPECT_EQ(help, c.help);
    }
  }
}

}  // namespace
