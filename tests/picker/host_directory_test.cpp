// PickFile on a real Linux directory: full paths with '/', names in their
// own case, hidden (dot) files and directories by their attributes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "forms/forms.h"
#include "picker/picker.h"
#include "platform/host_test_dir.h"
#include "platform/memory_platform.h"
#include "screen/screen.h"
#include "support/support.h"

namespace picker_test {
namespace {

namespace fs = std::filesystem;

class HostDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::StartErrorServices();
    support::DisableErrorHalt();
    support::CoordMode = false;
    screen::StartScreen();
    forms::StartForms();
    picker::StartPicker();
    // Without this stop an empty path would turn dir_ / "Unter Ordner" into a relative name, and
    // the files would land in whatever directory is current.
    ASSERT_FALSE(work_.path().empty());
    dir_ = work_.path();
    fs::create_directories(dir_ / "Unter Ordner");
    for (const char* name : {"Brief an Oma.txt", ".versteckt.txt", "Zettel.TXT"}) {
      std::ofstream(dir_ / name) << "x";
    }
  }
  void TearDown() override { support::RunExitHandlers(); }
  std::string Pick(const std::string& options, int downs) {
    // The keys wait in the queue before PickFile starts, as the call returns only with its result;
    // here {0, 0x50} is Down and {13, 0x1C} is Enter.
    for (int i = 0; i < downs; ++i) platform_.keys().Add({0, 0x50});
    platform_.keys().Add({13, 0x1C});
    return picker::PickFile(dir_.string() + "/*.txt" + options);
  }

  platform::TempWorkDir work_;
  fs::path dir_;
  platform::MemoryPlatform platform_{{.host_files = true}};
  platform::ScopedPlatform scoped_{platform_};
};

TEST_F(HostDirectoryTest, ListsByAttributesAndReturnsTheWholePath) {
  EXPECT_EQ(Pick("", 0), dir_.string() + "/Brief an Oma.txt");
  EXPECT_EQ(Pick("", 1), dir_.string() + "/Zettel.TXT");
  // HIDDEN without NORMAL lists hidden files alone. The dot file sorts first, so with the two
  // normal files in the list five Downs would end on another entry.
  EXPECT_EQ(Pick(" hidden", 5), dir_.string() + "/.versteckt.txt");
  EXPECT_EQ(Pick(" HIDDEN NORMAL", 0), dir_.string() + "/.versteckt.txt");
  EXPECT_EQ(Pick(" HIDDEN NORMAL", 1), dir_.string() + "/Brief an Oma.txt");
  EXPECT_EQ(picker::PickedEntry.name, "Brief an Oma.txt");
  platform_.keys().Add({0, 0x4F});
  // End stops at a waiting key, so the pauses let it reach the last directory before Enter
  // arrives.
  for (int i = 0; i < 40; ++i) platform_.keys().Pause();
  platform_.keys().Add({13, 0x1C});
  EXPECT_EQ(picker::PickFile(dir_.string() + "/* DIRECTORY"), dir_.string() + "/Unter Ordner");
}

}  // namespace
}  // namespace picker_test
