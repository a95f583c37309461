// Whole-screen golden files: the screen's text rows (UTF-8) and attribute
// rows (two hex digits a cell) kept in tests/golden/<name>.txt. A mismatch
// names the first differing cell. With KAMBRI_UPDATE_GOLDEN=1 in the
// environment the files are written from the screen instead.
#pragma once

#include <string>

#include "platform/memory_platform.h"

namespace screen_test {

void ExpectGoldenScreen(const platform::MemoryPlatform& platform, const std::string& name);

}  // namespace screen_test
