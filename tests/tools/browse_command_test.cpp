// kambri-tool browse: wrong use is answered with the usage before the
// terminal is touched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/browse_command.h"

namespace {

TEST(BrowseCommandTest, WrongUseGivesTheUsageAndExitCode2) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"--fields", "NR"}, {"A.DBF", "B.DBF"}, {"A.DBF", "--fields"}, {"A.DBF", "--bunt"}};
  for (const auto& args : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(tools::BrowseCommand(args), 2) << args.size();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("kambri-tool browse TABELLE"),
              std::string::npos);
  }
}

}  // namespace
