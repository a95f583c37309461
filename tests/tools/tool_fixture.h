// A kambri-tool command run in a test: the memory platform as its files,
// and the engine state a command leaves behind put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/catalogue_table.h"
#include "platform/host_test_dir.h"
#include "platform/memory_platform.h"
#include "support/support.h"
#include "table/table.h"

namespace tools_test {

class ToolTest : public ::testing::Test {
 protected:
  ~ToolTest() override {
    table::CloseDatabases();
    table::EngineHooks = {};
    support::FourDigitYears = false;
    support::ErrorResult = 0;
  }

  platform::MemoryFileSystem& files() { return platform_.memory_files(); }
  // Every file with its bytes, to show that a command wrote nothing.
  std::map<std::string, std::string> AllFiles() {
    std::map<std::string, std::string> all;
    for (const std::string& name : files().Names()) all[name] = files().Get(name);
    return all;
  }

  platform::MemoryPlatform platform_;
  platform::ScopedPlatform scoped_{platform_};
};

// A new catalogue in a temporary directory of the real file system, for
// what only real files show: another program reading them, a file with a
// hole. The test checks `dir.path()` and the engine's result.
struct HostCatalogue {
  HostCatalogue() {
    support::DisableErrorHalt();
    if (!dir.path().empty()) app::CreateCatalogue(app::kCatalogueName);
  }

  platform::TempWorkDir dir;
  platform::MemoryPlatform host{platform::MemoryOptions{.host_files = true}};
  platform::ScopedPlatform installed{host};
};

}  // namespace tools_test
