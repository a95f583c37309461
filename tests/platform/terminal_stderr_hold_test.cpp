/*
 * Checks that StderrHold keeps back what is written to stderr and passes it on once, at Release or
 * on destruction. The fixture redirects the real descriptor, because the tests write with write()
 * and not through a stream.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/stderr_hold.h"

namespace platform {
namespace {

// Points fd 2 at a temporary file for the test, standing in for the
// terminal the user would read the messages on.
class StderrHoldTest : public testing::Test {
 protected:
  void SetUp() override {
    capture_ = std::tmpfile();
    ASSERT_NE(capture_, nullptr);
    saved_ = dup(STDERR_FILENO);
    ASSERT_GE(dup2(fileno(capture_), STDERR_FILENO), 0);
  }
  void TearDown() override {
    // Puts the real stderr back first; otherwise later messages of the test program would still go
    // to the temporary file.
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    std::fclose(capture_);
  }
  std::string Captured() {
    std::string text;
    char buffer[256];
    // pread leaves the file offset alone. Descriptor 2 shares that offset after dup2, so seeking
    // to the start would make the next write overwrite earlier text. At most 256 bytes are
    // returned.
    const ssize_t got = pread(fileno(capture_), buffer, sizeof buffer, 0);
    if (got > 0) text.assign(buffer, static_cast<std::size_t>(got));
    return text;
  }
  static void WriteStderr(const std::string& text) {
    ASSERT_EQ(write(STDERR_FILENO, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  std::FILE* capture_ = nullptr;
  int saved_ = -1;
};

TEST_F(StderrHoldTest, OutputIsHeldUntilReleaseAndWrittenOnce) {
  WriteStderr("before ");
  StderrHold hold;
  ASSERT_TRUE(hold.Hold());
  WriteStderr("while the screen is up\n");
  EXPECT_EQ(Captured(), "before ");
  hold.Release();
  EXPECT_EQ(Captured(), "before while the screen is up\n");
  // A second Release must not write the held text again.
  hold.Release();
  WriteStderr("after\n");
  EXPECT_EQ(Captured(), "before while the screen is up\nafter\n");
}

TEST_F(StderrHoldTest, DestructionReleases) {
  {
    StderrHold hold;
    ASSERT_TRUE(hold.Hold());
    WriteStderr("held");
    EXPECT_EQ(Captured(), "");
  }
  EXPECT_EQ(Captured(), "held");
}

}  // namespace
}  // namespace platform
