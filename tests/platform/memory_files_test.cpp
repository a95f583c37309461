/*
 * Exercises MemoryFileSystem through its DOS-style calls and result codes: names, handles,
 * sharing, directories, searches and injected faults. Tests either go through handles or use Put,
 * Get, Has and Names to set up and inspect stored files directly. Names match without regard to
 * case but keep the spelling they were stored with, which many checks rely on. A fault is armed
 * with the number of calls that still succeed, so the order of arming and calling matters.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/memory_platform.h"

namespace platform {
namespace {

class MemoryFilesTest : public ::testing::Test {
 protected:
  // Returns the handle still open and positioned behind the bytes just written, which is why
  // callers seek before truncating. The checks are EXPECT, as ASSERT can't be used in a function
  // that returns a value.
  FileHandle CreateWith(const std::string& name, const std::string& bytes) {
    FileHandle h = kNoHandle;
    EXPECT_EQ(files_.Create(name, Share::kDenyNone, h), dos::kOk);
    std::size_t written = 0;
    EXPECT_EQ(files_.Write(h, bytes.data(), bytes.size(), written), dos::kOk);
    return h;
  }

  int WriteText(FileHandle h, const std::string& text, std::size_t& written) {
    return files_.Write(h, text.data(), text.size(), written);
  }

  // GoogleTest builds a new fixture for each test, so files, open handles and armed faults end
  // with it.
  MemoryFileSystem files_;
};

TEST_F(MemoryFilesTest, RoundTripWithDosNames) {
  const FileHandle h = CreateWith("C:\\Data\\Kambri.dbf", "0123456789");
  // Truncate cuts at the current position: seeking to 4 leaves "0123" of the ten bytes.
  ASSERT_EQ(files_.Seek(h, 4), dos::kOk);
  ASSERT_EQ(files_.Truncate(h), dos::kOk);
  std::int64_t size = 0;
  EXPECT_EQ(files_.Size(h, size), dos::kOk);
  EXPECT_EQ(size, 4);
  EXPECT_EQ(files_.Commit(h), dos::kOk);
  EXPECT_EQ(files_.Close(h), dos::kOk);
  EXPECT_EQ(files_.Close(h), dos::kInvalidHandle);

  // The drive prefix is gone and backslashes have become slashes, but the case given at creation
  // stays.
  EXPECT_EQ(files_.Names(), (std::vector<std::string>{"Data/Kambri.dbf"}));
  FileHandle r = kNoHandle;
  ASSERT_EQ(files_.Open("data/KAMBRI.DBF", Access::kRead, Share::kDenyNone, r), dos::kOk);
  char buffer[16];
  std::size_t got = 0;
  EXPECT_EQ(files_.Read(r, buffer, sizeof buffer, got), dos::kOk);
  EXPECT_EQ(std::string(buffer, got), "0123");
  std::size_t written = 0;
  EXPECT_EQ(WriteText(r, "x", written), dos::kAccessDenied);
  // An existing file is reported in its stored spelling, whatever the caller typed; an unknown
  // name such as new.txt comes back as given.
  EXPECT_EQ(files_.FullPath("data/kambri.dbf"), "/Data/Kambri.dbf");
  EXPECT_EQ(files_.FullPath("c:\\data\\kambri.dbf"), "/Data/Kambri.dbf");
  EXPECT_EQ(files_.FullPath("new.txt"), "/new.txt");
  files_.Close(r);

  FileHandle missing = kNoHandle;
  EXPECT_EQ(files_.Open("nope.dbf", Access::kRead, Share::kDenyNone, missing), dos::kFileNotFound);
  EXPECT_EQ(files_.Open("nodir\\x", Access::kRead, Share::kDenyNone, missing), dos::kPathNotFound);
}

TEST_F(MemoryFilesTest, DuplicateSharesThePosition) {
  const FileHandle h = CreateWith("a.txt", "abc");
  FileHandle d = kNoHandle;
  ASSERT_EQ(files_.Duplicate(h, d), dos::kOk);
  std::int64_t at = 0;
  EXPECT_EQ(files_.Tell(d, at), dos::kOk);
  // Three bytes were written through h, and the duplicate sees that position. The "d" written
  // after h is closed therefore lands behind "abc".
  EXPECT_EQ(at, 3);
  files_.Close(h);
  std::size_t written = 0;
  EXPECT_EQ(WriteText(d, "d", written), dos::kOk);
  EXPECT_EQ(files_.Get("A.TXT"), "abcd");
}

// Exclusive access is tested both ways: an exclusive holder refuses later opens, and an exclusive
// request is refused while an ordinary reader holds the file.
TEST_F(MemoryFilesTest, ExclusiveOpenKeepsOthersOut) {
  files_.Put("KAMBRI.DBF", "x");
  FileHandle first = kNoHandle, second = kNoHandle;
  ASSERT_EQ(files_.Open("kambri.dbf", Access::kReadWrite, Share::kExclusive, first), dos::kOk);
  EXPECT_EQ(files_.Open("KAMBRI.DBF", Access::kRead, Share::kDenyNone, second),
            dos::kSharingViolation);
  EXPECT_EQ(files_.Create("Kambri.Dbf", Share::kDenyNone, second), dos::kSharingViolation);
  EXPECT_EQ(files_.Get("KAMBRI.DBF"), "x");  // not truncated by the refused create
  files_.Close(first);
  ASSERT_EQ(files_.Open("KAMBRI.DBF", Access::kRead, Share::kDenyNone, first), dos::kOk);
  EXPECT_EQ(files_.Open("KAMBRI.DBF", Access::kRead, Share::kExclusive, second),
            dos::kSharingViolation);
  EXPECT_EQ(files_.Open("KAMBRI.DBF", Access::kRead, Share::kDenyNone, second), dos::kOk);
}

TEST_F(MemoryFilesTest, WriteFaults) {
  struct Case {
    FaultKind kind;
    int result;
    std::size_t written;
  };
  for (const Case c :
       {Case{FaultKind::kIoError, dos::kGeneralFailure, 0},
        Case{FaultKind::kDiskFull, dos::kDiskFull, 0}, Case{FaultKind::kShortWrite, dos::kOk, 2}}) {
    for (const bool persistent : {false, true}) {
      SCOPED_TRACE(static_cast<int>(c.kind) * 2 + persistent);
      const FileHandle h = CreateWith("f.dat", "");
      // Armed only after CreateWith, whose own Write call would otherwise come under the fault.
      // Two writes pass and the third meets it.
      files_.FailWriteAfter(2, c.kind, persistent);
      std::size_t written = 0;
      EXPECT_EQ(WriteText(h, "1111", written), dos::kOk);
      EXPECT_EQ(WriteText(h, "2222", written), dos::kOk);
      // A short write reports kOk with only 2 of 4 bytes stored, so the result code alone doesn't
      // reveal it.
      EXPECT_EQ(WriteText(h, "3333", written), c.result);
      EXPECT_EQ(written, c.written);
      EXPECT_EQ(WriteText(h, "4444", written), persistent ? c.result : dos::kOk);
      EXPECT_EQ(written, persistent ? c.written : 4);
      // Without this a persistent fault would hit the Write inside CreateWith in the next round.
      files_.ClearFaults();
      files_.Close(h);
      const std::string stored = files_.Get("f.dat");
      EXPECT_EQ(stored.substr(0, 8), "11112222");
      // For a short write this is 8 + 2 + 4 = 14 bytes when the fault strikes once, and 8 + 2 + 2
      // = 12 when it persists.
      EXPECT_EQ(stored.size(), 8 + c.written + (persistent ? c.written : 4));
    }
  }
}

TEST_F(MemoryFilesTest, ReadFaults) {
  files_.Put("r.dat", "abcdef");
  FileHandle h = kNoHandle;
  ASSERT_EQ(files_.Open("r.dat", Access::kRead, Share::kDenyNone, h), dos::kOk);
  files_.FailReadAfter(1);
  char c[2];
  std::size_t got = 0;
  EXPECT_EQ(files_.Read(h, c, 2, got), dos::kOk);
  EXPECT_EQ(files_.Read(h, c, 2, got), dos::kReadFault);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(files_.Read(h, c, 2, got), dos::kOk);
  // The failed read didn't move the position: "ab" came first, and the retry continues with "cd".
  EXPECT_EQ(std::string(c, got), "cd");
  files_.FailReadAfter(0, true);
  EXPECT_EQ(files_.Read(h, c, 2, got), dos::kReadFault);
  EXPECT_EQ(files_.Read(h, c, 2, got), dos::kReadFault);
}

TEST_F(MemoryFilesTest, DirectoriesRenameDeleteAndSearch) {
  EXPECT_EQ(files_.MakeDir("Bilder"), dos::kOk);
  EXPECT_EQ(files_.MakeDir("BILDER"), dos::kAccessDenied);
  EXPECT_EQ(files_.ChangeDir("bilder"), dos::kOk);
  EXPECT_EQ(files_.CurrentDir(), "C:\\Bilder");
  files_.Put("one.lst", "1");
  files_.Put("TWO.LST", "22");
  files_.Put("three.txt", "333");
  EXPECT_EQ(files_.ChangeDir("\\"), dos::kOk);
  EXPECT_EQ(files_.CurrentDir(), "C:\\");
  EXPECT_EQ(files_.ChangeDir("missing"), dos::kPathNotFound);
  // Refused while the directory still holds the three files put there.
  EXPECT_EQ(files_.RemoveDir("Bilder"), dos::kAccessDenied);

  std::unique_ptr<DirSearch> search;
  DirEntry entry;
  std::set<std::string> names;
  for (int r = files_.FindFirst("bilder\\*.LST", 0, search, entry); r == dos::kOk;
       r = files_.FindNext(*search, entry)) {
    names.insert(entry.name);
  }
  // Compared as a set, so the test doesn't depend on the order in which the search returns
  // matches.
  EXPECT_EQ(names, (std::set<std::string>{"one.lst", "TWO.LST"}));
  // The root holds nothing but Bilder, and a directory is found only when kDirectory is asked for.
  EXPECT_EQ(files_.FindFirst("*.*", 0, search, entry), dos::kNoMoreFiles);
  ASSERT_EQ(files_.FindFirst("*.*", kDirectory, search, entry), dos::kOk);
  EXPECT_EQ(entry.name, "Bilder");
  EXPECT_EQ(entry.attributes, kDirectory);
  ASSERT_EQ(files_.FindFirst("bilder\\t?o.*", 0, search, entry), dos::kOk);
  EXPECT_EQ(entry.size, 2);

  // Rename won't overwrite: two.lst matches the existing TWO.LST. A change of case alone is
  // allowed, though the new name matches the file itself.
  EXPECT_EQ(files_.Rename("bilder\\one.lst", "BILDER\\two.lst"), dos::kAccessDenied);
  EXPECT_EQ(files_.Rename("bilder\\one.lst", "bilder\\One.LST"), dos::kOk);
  EXPECT_TRUE(files_.Has("Bilder/ONE.lst"));
  EXPECT_EQ(files_.Delete("bilder\\one.lst"), dos::kOk);
  EXPECT_EQ(files_.Delete("bilder\\one.lst"), dos::kFileNotFound);
  EXPECT_FALSE(files_.Has("Bilder/one.lst"));
}

// Unlike Rename, Replace may overwrite an existing file. The target keeps its stored spelling
// BRIEF.TXT and takes the new content, and a failed attempt leaves the old content in place.
TEST_F(MemoryFilesTest, ReplaceAndItsFaults) {
  files_.Put("Texte/neu.tmp", "neu");
  files_.Put("Texte/BRIEF.TXT", "alt");
  files_.FailRenameAfter(0);
  EXPECT_EQ(files_.Replace("texte\\neu.tmp", "texte\\brief.txt"), dos::kGeneralFailure);
  EXPECT_EQ(files_.Get("Texte/BRIEF.TXT"), "alt");
  EXPECT_EQ(files_.Replace("texte\\neu.tmp", "texte\\brief.txt"), dos::kOk);
  EXPECT_EQ(files_.Names(), (std::vector<std::string>{"Texte/BRIEF.TXT"}));
  EXPECT_EQ(files_.Get("Texte/BRIEF.TXT"), "neu");
  EXPECT_EQ(files_.Replace("gone", "Texte/brief.txt"), dos::kFileNotFound);
  files_.Put("x.tmp", "x");
  EXPECT_EQ(files_.Replace("x.tmp", "Texte"), dos::kAccessDenied);
  files_.FailRenameAfter(0);
  EXPECT_EQ(files_.Rename("x.tmp", "y.tmp"), dos::kGeneralFailure);

  FileHandle h = kNoHandle;
  ASSERT_EQ(files_.Create("c.txt", Share::kDenyNone, h), dos::kOk);
  files_.FailCommitAfter(0);
  EXPECT_EQ(files_.Commit(h), dos::kGeneralFailure);
  EXPECT_EQ(files_.Commit(h), dos::kOk);
  files_.FailCloseAfter(0);
  // The handle is released even though Close reports failure, so a second Close finds it invalid.
  // A failed Commit, in contrast, leaves the handle usable.
  EXPECT_EQ(files_.Close(h), dos::kGeneralFailure);
  EXPECT_EQ(files_.Close(h), dos::kInvalidHandle);
}

// The fallback serves reading only: a read-write open of the same name must fail rather than reach
// the file in the data directory.
TEST_F(MemoryFilesTest, ReadOnlyOpenFallsBackToTheDataDirectory) {
  files_.Put("share/COLOR.LIB", "lib");
  files_.SetDataDir("/share");
  FileHandle h = kNoHandle;
  EXPECT_EQ(files_.Open("color.lib", Access::kReadWrite, Share::kDenyNone, h), dos::kFileNotFound);
  ASSERT_EQ(files_.Open("color.lib", Access::kRead, Share::kDenyNone, h), dos::kOk);
  std::int64_t size = 0;
  files_.Size(h, size);
  EXPECT_EQ(size, 3);
}

}  // namespace
}  // namespace platform
