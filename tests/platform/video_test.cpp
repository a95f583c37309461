/*
 * Checks the text screen as one linear array of cells, 80 to a row, and the rules for when it is
 * drawn. Writes, cursor moves and mode changes raise a generation number, and flushing calls the
 * renderer only if something changed since the last drawing. Access beyond either end of the array
 * is clipped rather than reported.
 */
#include "platform/video.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// What a fresh screen holds, and also what reads outside the array return.
constexpr Cell kBlank{' ', 0x07};

// Counts the calls instead of drawing, which makes a skipped flush visible.
class CountingRenderer : public ScreenRenderer {
 public:
  void Render(const Video&) override { ++renders; }
  int renders = 0;
};

TEST(VideoTest, ColumnEightyOneIsTheNextRow) {
  Video video;
  video.Write(79, Cell{'A', 0x1E});
  video.Write(80, Cell{'B', 0x1E});
  EXPECT_EQ(video.Read(1 * 80 + 0).ch, 'B');
  Cell row[3];
  video.ReadCells(79, row, 3);
  EXPECT_EQ(row[0], (Cell{'A', 0x1E}));
  EXPECT_EQ(row[1], (Cell{'B', 0x1E}));
  EXPECT_EQ(row[2], kBlank);
}

TEST(VideoTest, AccessOutsideTheArrayIsDropped) {
  Video video;
  const std::uint64_t before = video.Generation();
  // The default screen has 80 * 25 = 2000 cells, so 2000 is the first index past the end and -80
  // would be a whole row before the start.
  for (const int index : {-1, -80, 2000, 2001, 1 << 30}) {
    video.Write(index, Cell{'X', 0x70});
    video.WriteChar(index, 'X');
    video.WriteAttr(index, 0x70);
    EXPECT_EQ(video.Read(index), kBlank) << index;
  }
  EXPECT_EQ(video.Generation(), before);
}

TEST(VideoTest, BlockCopiesAreClippedAtBothEnds) {
  Video video;
  const Cell cells[4] = {{'1', 1}, {'2', 2}, {'3', 3}, {'4', 4}};
  // Clipping at the front must skip source cells too: the first two fall on -2 and -1, so '3'
  // lands in cell 0.
  video.WriteCells(-2, cells, 4);
  EXPECT_EQ(video.Read(0), (Cell{'3', 3}));
  EXPECT_EQ(video.Read(1), (Cell{'4', 4}));
  video.WriteCells(1998, cells, 4);
  EXPECT_EQ(video.Read(1998), (Cell{'1', 1}));
  EXPECT_EQ(video.Read(1999), (Cell{'2', 2}));

  Cell out[4];
  video.ReadCells(1998, out, 4);
  EXPECT_EQ(out[1], (Cell{'2', 2}));
  EXPECT_EQ(out[2], kBlank);
  EXPECT_EQ(out[3], kBlank);

  // Only 1995 to 1999 exist, so five of the 100 cells are filled.
  video.Fill(1995, 100, Cell{'F', 0x4F});
  EXPECT_EQ(video.Read(1999), (Cell{'F', 0x4F}));
  EXPECT_EQ(video.Read(1994), kBlank);
}

TEST(VideoTest, RowsAreConfigurable) {
  Video video(43);
  EXPECT_EQ(video.CellCount(), 80 * 43);
  // Cell 3360 starts the last of 43 rows and lies beyond a 25-row screen.
  video.Write(80 * 42, Cell{'Z', 7});
  EXPECT_EQ(video.Read(80 * 42).ch, 'Z');
}

TEST(VideoTest, GenerationCountsOnlyChanges) {
  Video video;
  const std::uint64_t start = video.Generation();
  video.Write(5, kBlank);  // same as before
  EXPECT_EQ(video.Generation(), start);
  video.WriteChar(5, 'x');
  video.SetCursor(3, 4);
  video.SetCursorShape(kCursorHidden);
  video.SetBlinkMode(false);
  // One step for each of the four calls above, as each changed something.
  EXPECT_EQ(video.Generation(), start + 4);
  EXPECT_EQ(video.Read(5), (Cell{'x', 0x07}));
  EXPECT_TRUE(Video().BlinkMode());
}

TEST(VideoTest, FlushRendersOnlyAfterChanges) {
  Video video;
  CountingRenderer renderer;
  video.Flush();  // no renderer: nothing happens
  video.SetRenderer(&renderer);
  video.Flush();
  EXPECT_EQ(renderer.renders, 1);  // the first flush shows the screen
  video.Flush();
  EXPECT_EQ(renderer.renders, 1);
  video.WriteChar(0, 'a');
  video.Flush();
  EXPECT_EQ(renderer.renders, 2);
}

TEST(VideoTest, FlushIfDueWaitsThirtyMilliseconds) {
  Video video;
  CountingRenderer renderer;
  video.SetRenderer(&renderer);
  video.FlushIfDue(1000);
  EXPECT_EQ(renderer.renders, 1);
  video.WriteChar(0, 'a');
  // Only 20 ms after the last drawing: the change stays pending and is drawn at 1030, when 30 ms
  // have passed.
  video.FlushIfDue(1020);
  EXPECT_EQ(renderer.renders, 1);
  video.FlushIfDue(1030);
  EXPECT_EQ(renderer.renders, 2);
  video.FlushIfDue(2000);  // nothing changed
  EXPECT_EQ(renderer.renders, 2);
}

}  // namespace
}  // namespace platform
