// While " Ersetzen [J/N/V] ? " waits for its answer, the cursor stands
// about 270 ms on the occurrence, then as long behind the question, and so
// on until the key comes. The fake clock runs while the keyboard is
// looked at; where the cursor stood is noted at every look.
#include <deque>
#include <string>
#include <vector>

#include "editor/editor_display.h"
#include "editor/editor_state.h"
#include "editor/search.h"
#include "editor_fixture.h"

namespace editor_test {
namespace {

struct CursorAt {
  int x, y;
  bool operator==(const CursorAt&) const = default;
};

// The script's keys, except that a pause mark in it withholds every key
// for a stretch of fake time; the looks meanwhile note the cursor.
class SlowAnswer : public platform::KeySource {
 public:
  static constexpr BiosKey kPause{0xFF, 0xFE};  // no keyboard gives this pair

  SlowAnswer(platform::MemoryPlatform& platform, std::uint64_t pause_ms)
      : platform_(platform), pause_ms_(pause_ms) {
    platform_.keyboard().SetSource(this);
  }
  ~SlowAnswer() override { platform_.keyboard().SetSource(&platform_.keys()); }
  SlowAnswer(const SlowAnswer&) = delete;
  SlowAnswer& operator=(const SlowAnswer&) = delete;

  struct Look {
    std::uint64_t ms;
    int x, y;
  };
  std::vector<Look> looks;

  void Poll(int timeout_ms, std::deque<BiosKey>& out) override {
    platform::FakeClock& clock = platform_.fake_clock();
    if (!pausing_) {
      platform_.keys().Poll(timeout_ms, out);
      if (out.empty() || out.back() != kPause) return;
      out.pop_back();
      pausing_ = true;
      pause_start_ = clock.MonotonicMs();
    }
    looks.push_back({clock.MonotonicMs() - pause_start_, platform_.video().CursorX(),
                     platform_.video().CursorY()});
    clock.Advance(static_cast<std::uint64_t>(timeout_ms > 0 ? timeout_ms : 1));
    pausing_ = clock.MonotonicMs() - pause_start_ < pause_ms_;
  }

 private:
  platform::MemoryPlatform& platform_;
  std::uint64_t pause_ms_;
  bool pausing_ = false;
  std::uint64_t pause_start_ = 0;
};

TEST_F(EditorTest, TheCursorBlinksBetweenTheOccurrenceAndTheQuestion) {
  editor::LastSearch = {};
  SlowAnswer answer(platform_, 1000);
  Load({"eins zwei"});
  Keys({Ctrl('Q'), Char('A')});
  for (const char* text : {"zwei", "drei", ""}) {
    Keys(Typed(text));
    Keys({kEnter});
  }
  Keys({SlowAnswer::kPause, Char('J'), Ctrl('K'), Char('D')});
  Edit("");
  EXPECT_TRUE(platform_.keys().Empty());
  EXPECT_EQ(Text(), Lines{"eins drei"});

  // The occurrence at column 6 of the first text row; the cell behind the
  // question on the status row above it (0-based cursor coordinates).
  const int left = editor::Area.left - 1;
  const CursorAt occurrence{left + 5, editor::Area.top - 1};
  const std::string question = "\"zwei\" gefunden auf Zeile 1 Ersetzen [J/N/V] ? ";
  const CursorAt behind{left + static_cast<int>(question.size()), editor::StatusRow() - 1};
  ASSERT_FALSE(answer.looks.empty());
  // Each stretch of looks at one place: where, and when it began.
  struct Stretch {
    CursorAt at;
    std::uint64_t from;
  };
  std::vector<Stretch> stretches;
  for (const SlowAnswer::Look& look : answer.looks) {
    const CursorAt at{look.x, look.y};
    if (stretches.empty() || stretches.back().at != at) stretches.push_back({at, look.ms});
  }
  ASSERT_EQ(stretches.size(), 4u);
  for (std::size_t i = 0; i < stretches.size(); ++i) {
    const CursorAt expected = i % 2 == 0 ? occurrence : behind;
    EXPECT_EQ(stretches[i].at.x, expected.x) << i;
    EXPECT_EQ(stretches[i].at.y, expected.y) << i;
    // 270 ms, give or take a wait step of the keyboard.
    if (i + 1 < stretches.size()) {
      const std::uint64_t lasted = stretches[i + 1].from - stretches[i].from;
      EXPECT_GE(lasted, 270u) << i;
      EXPECT_LE(lasted, 290u) << i;
    }
  }
}

}  // namespace
}  // namespace editor_test
