// Screens as the program showed them while it waited for a key. A capture
// mark in the key script is taken for a pause (the program finds no key
// there) and keeps a copy of the whole screen; after the run, Show(n) puts
// the n-th copy back on the video, where the fixture's Cells() and the
// golden files read it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <vector>

#include "platform/memory_platform.h"

namespace app_test {

class ScreenCapture : public platform::KeySource {
 public:
  explicit ScreenCapture(platform::MemoryPlatform& platform) : platform_(platform) {
    platform_.keyboard().SetSource(this);
  }
  ~ScreenCapture() override { platform_.keyboard().SetSource(&platform_.keys()); }
  ScreenCapture(const ScreenCapture&) = delete;
  ScreenCapture& operator=(const ScreenCapture&) = delete;

  // Appends a capture mark to the key script.
  void Mark() { platform_.keys().Add(kMark); }

  std::size_t Count() const { return screens_.size(); }
  void Show(std::size_t n) {
    ASSERT_LT(n, screens_.size()) << "no screen was captured at mark " << n;
    const std::vector<platform::Cell>& cells = screens_[n];
    platform_.video().WriteCells(0, cells.data(), static_cast<int>(cells.size()));
  }

  void Poll(int timeout_ms, std::deque<platform::BiosKey>& out) override {
    platform_.keys().Poll(timeout_ms, out);
    if (out.empty() || out.back() != kMark) return;
    out.pop_back();
    platform::Video& video = platform_.video();
    std::vector<platform::Cell> cells(static_cast<std::size_t>(video.CellCount()));
    video.ReadCells(0, cells.data(), video.CellCount());
    screens_.push_back(std::move(cells));
  }

 private:
  // No keyboard gives this pair.
  static constexpr platform::BiosKey kMark{0xFF, 0xFF};

  platform::MemoryPlatform& platform_;
  std::vector<std::vector<platform::Cell>> screens_;
};

}  // namespace app_test
