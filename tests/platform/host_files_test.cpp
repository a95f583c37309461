/*
 * Runs the host file system on a real temporary directory and compares what it reports with what
 * the disk holds. Files are prepared and read back with the standard library, so both sides are
 * checked independently. DOS-style names with drive letters, backslashes and any case must find
 * the host's own names, and failures come back as DOS error numbers. Relative names work because
 * the fixture's temporary directory is the current one during each test.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/host_test_dir.h"

namespace platform {
namespace {

void WriteHostFile(const std::string& path, const std::string& bytes) {
  // The stream is a temporary and closes at the end of the statement, so the bytes are in the file
  // before the next call looks at it.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The names come exactly as the disk has them, in UTF-8 and without "." and "..", so a second file
// that differs only in case would be seen.
std::set<std::string> HostNames(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class HostFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }

  // Gathers the names of a whole search. The loop ends at the first result other than kOk, so a
  // missing directory gives an empty set just like no match. The set makes the comparison
  // independent of the order on disk.
  std::set<std::string> Find(const std::string& pattern, std::uint8_t attributes) {
    std::set<std::string> names;
    std::unique_ptr<DirSearch> search;
    DirEntry entry;
    for (int r = files_->FindFirst(pattern, attributes, search, entry); r == dos::kOk;
         r = files_->FindNext(*search, entry)) {
      names.insert(entry.name);
    }
    return names;
  }

  // The result of opening name in a child process (another copy of the program).
  int OpenInOtherProcess(const std::string& name, bool create) {
    const pid_t child = fork();
    if (child == 0) {
      // The child makes its own file system object, so its opening is judged apart from the
      // handles the parent's object holds.
      auto other = MakeHostFileSystem();
      FileHandle h = kNoHandle;
      const int result = create ? other->Create(name, Share::kDenyNone, h)
                                : other->Open(name, Access::kRead, Share::kDenyNone, h);
      // _exit ends the child without running exit handlers or flushing output buffers copied from
      // the parent. The DOS number travels as the exit status, which carries values up to 255.
      _exit(result);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which no DOS number equals.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The directory is declared before files_, so it exists when the file system is made and
  // outlives it.
  TempWorkDir dir_;
  std::unique_ptr<FileSystem> files_ = MakeHostFileSystem();
};

TEST_F(HostFilesTest, ExistingNamesAreFoundWithoutRegardToCase) {
  std::filesystem::create_directory("Daten");
  WriteHostFile("Daten/KAMBRI.DBF", "dbf");
  FileHandle h = kNoHandle;
  // "c:" without a backslash after it means the current directory, so the name leads to
  // Daten/KAMBRI.DBF.
  ASSERT_EQ(files_->Open("c:daten\\kambri.dbf", Access::kRead, Share::kDenyNone, h), dos::kOk);
  char buffer[8];
  std::size_t got = 0;
  EXPECT_EQ(files_->Read(h, buffer, sizeof buffer, got), dos::kOk);
  EXPECT_EQ(std::string(buffer, got), "dbf");
  EXPECT_EQ(files_->Close(h), dos::kOk);

  // Create on an existing name in another case empties that file and keeps its spelling; no second
  // file appears beside it.
  ASSERT_EQ(files_->Create("DATEN/Kambri.Dbf", Share::kDenyNone, h), dos::kOk);
  files_->Close(h);
  EXPECT_EQ(HostNames("Daten"), (std::set<std::string>{"KAMBRI.DBF"}));
  EXPECT_EQ(ReadHostFile("Daten/KAMBRI.DBF"), "");

  EXPECT_EQ(files_->FullPath("daten\\kambri.dbf"), dir_.path() + "/Daten/KAMBRI.DBF");
}

// The full name is what messages show: the host path the user finds, with
// the names in the code page, however long, and it opens the same file.
TEST_F(HostFilesTest, TheFullPathIsTheHostPathAndOpensTheFile) {
  const std::string directory = std::string(70, 'x') + "/Übersicht";
  std::filesystem::create_directories(directory);
  WriteHostFile(directory + "/fotos.dbf", "dbf");
  const std::string full = files_->FullPath(std::string(70, 'x') + "\\übersicht\\FOTOS.DBF");
  EXPECT_EQ(full, dir_.path() + "/" + std::string(70, 'x') + "/Übersicht/fotos.dbf"_cp437);
  FileHandle h = kNoHandle;
  ASSERT_EQ(files_->Open(full, Access::kRead, Share::kDenyNone, h), dos::kOk);
  files_->Close(h);
}

TEST_F(HostFilesTest, NewFilesKeepTheirNameAsWritten) {
  FileHandle h = kNoHandle;
  ASSERT_EQ(files_->Create("Install.dat", Share::kDenyNone, h), dos::kOk);
  files_->Close(h);
  ASSERT_EQ(files_->Create("Ein sehr langer Name.report", Share::kDenyNone, h), dos::kOk);
  files_->Close(h);
  // The name goes in as code page 437 and stands on the disk in UTF-8. Searches give it back in
  // the code page, and the case of the umlaut does not matter when it is opened.
  ASSERT_EQ(files_->Create("Bücher.txt"_cp437, Share::kDenyNone, h), dos::kOk);
  files_->Close(h);
  EXPECT_EQ(HostNames("."),
            (std::set<std::string>{"Install.dat", "Ein sehr langer Name.report", "Bücher.txt"}));
  EXPECT_EQ(Find("b*.txt", 0), (std::set<std::string>{"Bücher.txt"_cp437}));
  EXPECT_EQ(files_->Open("BÜCHER.TXT"_cp437, Access::kRead, Share::kDenyNone, h), dos::kOk);
}

TEST_F(HostFilesTest, ReadWriteSeekTruncateCommit) {
  FileHandle h = kNoHandle;
  ASSERT_EQ(files_->Create("data.bin", Share::kExclusive, h), dos::kOk);
  std::size_t written = 0;
  ASSERT_EQ(files_->Write(h, "0123456789", 10, written), dos::kOk);
  EXPECT_EQ(written, 10u);
  // Truncate cuts at the current position: after Seek to 6 the size is 6 and the position stays
  // there.
  ASSERT_EQ(files_->Seek(h, 6), dos::kOk);
  ASSERT_EQ(files_->Truncate(h), dos::kOk);
  EXPECT_EQ(files_->Commit(h), dos::kOk);
  std::int64_t size = 0, at = 0;
  EXPECT_EQ(files_->Size(h, size), dos::kOk);
  EXPECT_EQ(files_->Tell(h, at), dos::kOk);
  EXPECT_EQ(size, 6);
  EXPECT_EQ(at, 6);
  FileHandle d = kNoHandle;
  ASSERT_EQ(files_->Duplicate(h, d), dos::kOk);
  // The duplicate stays usable after the original is closed and goes on at position 6, so X
  // becomes the seventh byte.
  files_->Close(h);
  EXPECT_EQ(files_->Write(d, "X", 1, written), dos::kOk);
  files_->Close(d);
  EXPECT_EQ(ReadHostFile("data.bin"), "012345X");

  ASSERT_EQ(files_->Open("DATA.BIN", Access::kRead, Share::kDenyNone, h), dos::kOk);
  // The access mode of the opening is kept to, although the file itself could be written.
  EXPECT_EQ(files_->Write(h, "Y", 1, written), dos::kAccessDenied);
  files_->Close(h);
  ASSERT_EQ(files_->Open("DATA.BIN", Access::kWrite, Share::kDenyNone, h), dos::kOk);
  char c;
  std::size_t got = 0;
  EXPECT_EQ(files_->Read(h, &c, 1, got), dos::kAccessDenied);
  files_->Close(h);
  EXPECT_EQ(files_->Close(h), dos::kInvalidHandle);
  EXPECT_EQ(files_->Close(0), dos::kInvalidHandle);  // never a handle it did not open
}

// Every opening has a position of its own, which a duplicate shares: reads
// and writes move it, a write behind the end leaves zeros in the gap, and a
// position before the start is refused. A pipe has none: it is read and
// written in order, and a seek fails.
TEST_F(HostFilesTest, FilePositions) {
  FileHandle writer = kNoHandle;
  FileHandle reader = kNoHandle;
  FileHandle twin = kNoHandle;
  ASSERT_EQ(files_->Create("pos.bin", Share::kDenyNone, writer), dos::kOk);
  std::size_t n = 0;
  ASSERT_EQ(files_->Write(writer, "abcdef", 6, n), dos::kOk);
  ASSERT_EQ(files_->Open("POS.BIN", Access::kRead, Share::kDenyNone, reader), dos::kOk);
  char buffer[16] = {};
  // The reader takes "ab" and stands at 2. The twin shares that position, reads "cd" and leaves
  // both at 4.
  ASSERT_EQ(files_->Read(reader, buffer, 2, n), dos::kOk);
  ASSERT_EQ(files_->Duplicate(reader, twin), dos::kOk);
  ASSERT_EQ(files_->Read(twin, buffer, 2, n), dos::kOk);
  EXPECT_EQ(std::string(buffer, n), "cd");
  // The writer has its own position and skips from 6 to 8, so Z makes the file 9 bytes long. The
  // reader goes on from 4 and gets e, f, two zeros and Z.
  ASSERT_EQ(files_->Seek(writer, 8), dos::kOk);
  ASSERT_EQ(files_->Write(writer, "Z", 1, n), dos::kOk);
  ASSERT_EQ(files_->Read(reader, buffer, sizeof buffer, n), dos::kOk);
  // The length 5 is given because the literal would otherwise end at its first zero byte.
  EXPECT_EQ(std::string(buffer, n), std::string("ef\0\0Z", 5));
  std::int64_t at = 0;
  EXPECT_EQ(files_->Tell(twin, at), dos::kOk);
  EXPECT_EQ(at, 9);
  EXPECT_EQ(files_->Seek(writer, -1), dos::kGeneralFailure);
  // The refused seek leaves the position where the last write put it.
  EXPECT_EQ(files_->Tell(writer, at), dos::kOk);
  EXPECT_EQ(at, 9);
  for (const FileHandle h : {writer, reader, twin}) files_->Close(h);

  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  FileHandle pipe = kNoHandle;
  // Opening the pipe for both reading and writing returns at once on Linux; for reading alone it
  // would wait for a writer.
  ASSERT_EQ(files_->Open("PIPE", Access::kReadWrite, Share::kDenyNone, pipe), dos::kOk);
  ASSERT_EQ(files_->Write(pipe, "xyz", 3, n), dos::kOk);
  ASSERT_EQ(files_->Read(pipe, buffer, 3, n), dos::kOk);
  EXPECT_EQ(std::string(buffer, n), "xyz");
  EXPECT_EQ(files_->Seek(pipe, 0), dos::kGeneralFailure);
  files_->Close(pipe);
}

TEST_F(HostFilesTest, ExclusiveOpenLocksOutAnotherProcess) {
  WriteHostFile("KAMBRI.DBF", "records");
  FileHandle h = kNoHandle;
  ASSERT_EQ(files_->Open("kambri.dbf", Access::kReadWrite, Share::kExclusive, h), dos::kOk);
  EXPECT_EQ(OpenInOtherProcess("KAMBRI.DBF", false), dos::kSharingViolation);
  // Create has to be refused before it empties the file, which the unchanged content shows.
  EXPECT_EQ(OpenInOtherProcess("KAMBRI.DBF", true), dos::kSharingViolation);
  EXPECT_EQ(ReadHostFile("KAMBRI.DBF"), "records");
  FileHandle second = kNoHandle;
  // The lock holds within the same process too, not only against others.
  EXPECT_EQ(files_->Open("KAMBRI.DBF", Access::kRead, Share::kDenyNone, second),
            dos::kSharingViolation);
  files_->Close(h);
  EXPECT_EQ(OpenInOtherProcess("KAMBRI.DBF", false), dos::kOk);
}

TEST_F(HostFilesTest, ErrorsAreDosNumbers) {
  FileHandle h = kNoHandle;
  EXPECT_EQ(files_->Open("missing.dbf", Access::kRead, Share::kDenyNone, h), dos::kFileNotFound);
  // A missing directory and a missing file have different DOS numbers, although Linux reports
  // ENOENT for both. The number therefore cannot come from errno alone.
  EXPECT_EQ(files_->Open("nodir\\x.dbf", Access::kRead, Share::kDenyNone, h), dos::kPathNotFound);
  EXPECT_EQ(files_->Create("nodir\\x.dbf", Share::kDenyNone, h), dos::kPathNotFound);
  std::filesystem::create_directory("Sub");
  // A directory opened as a file is refused, in whatever case it is named.
  EXPECT_EQ(files_->Open("sub", Access::kRead, Share::kDenyNone, h), dos::kAccessDenied);
  EXPECT_EQ(files_->MakeDir("SUB"), dos::kAccessDenied);
  EXPECT_EQ(files_->ChangeDir("missing"), dos::kPathNotFound);
  EXPECT_EQ(files_->RemoveDir("missing"), dos::kPathNotFound);
  EXPECT_EQ(files_->Delete("missing.dbf"), dos::kFileNotFound);
  // With a file inside, Sub can no longer be removed; Delete does not take directories at all.
  WriteHostFile("Sub/inside", "");
  EXPECT_EQ(files_->RemoveDir("sub"), dos::kAccessDenied);
  EXPECT_EQ(files_->Delete("sub"), dos::kAccessDenied);
}

TEST_F(HostFilesTest, RenameNeverReplacesAnotherFile) {
  WriteHostFile("a.txt", "a");
  WriteHostFile("B.TXT", "b");
  // The target is looked up without regard to case, so b.txt meets B.TXT and the rename is
  // refused.
  EXPECT_EQ(files_->Rename("A.TXT", "b.txt"), dos::kAccessDenied);
  EXPECT_EQ(ReadHostFile("B.TXT"), "b");
  // Here the file found under the new name is the source itself, so a mere change of case goes
  // through.
  EXPECT_EQ(files_->Rename("A.TXT", "A.Txt"), dos::kOk);
  EXPECT_EQ(files_->Rename("a.txt", "c.bak"), dos::kOk);
  EXPECT_EQ(HostNames("."), (std::set<std::string>{"B.TXT", "c.bak"}));
  EXPECT_EQ(files_->Rename("gone", "x"), dos::kFileNotFound);
  EXPECT_EQ(files_->Delete("C.BAK"), dos::kOk);
}

TEST_F(HostFilesTest, ReplacePutsAFileOverAnotherInOneStep) {
  WriteHostFile("new.tmp", "neu");
  WriteHostFile("B.TXT", "alt");
  // Unlike Rename, Replace may hit an existing file. The target keeps its spelling on disk, B.TXT,
  // and the source name is gone.
  EXPECT_EQ(files_->Replace("NEW.TMP", "b.txt"), dos::kOk);
  EXPECT_EQ(HostNames("."), (std::set<std::string>{"B.TXT"}));
  EXPECT_EQ(ReadHostFile("B.TXT"), "neu");
  WriteHostFile("c.tmp", "c");
  EXPECT_EQ(files_->Replace("c.tmp", "Fresh.txt"), dos::kOk);
  EXPECT_EQ(ReadHostFile("Fresh.txt"), "c");
  ASSERT_EQ(files_->MakeDir("sub"), dos::kOk);
  WriteHostFile("d.tmp", "d");
  // A directory is not replaced, and after the refusal the source still has its content.
  EXPECT_EQ(files_->Replace("d.tmp", "SUB"), dos::kAccessDenied);
  EXPECT_EQ(ReadHostFile("d.tmp"), "d");
  EXPECT_EQ(files_->Replace("gone", "B.TXT"), dos::kFileNotFound);
  EXPECT_EQ(ReadHostFile("B.TXT"), "neu");
}

TEST_F(HostFilesTest, DirectoriesAndCurrentDirectory) {
  EXPECT_EQ(files_->MakeDir("Bilder"), dos::kOk);
  // The leading '/' is dropped because "c:\" already stands for the root.
  EXPECT_EQ(files_->ChangeDir("c:\\" + dir_.path().substr(1) + "\\BILDER"), dos::kOk);
  std::string expected = "C:" + dir_.path() + "/Bilder";
  std::replace(expected.begin(), expected.end(), '/', '\\');
  EXPECT_EQ(files_->CurrentDir(), expected);
  // FullPath works the dots out in the text: ".." leaves Bilder, and "x\.." cancels out although x
  // does not exist. It answers with a host path, while CurrentDir uses the DOS form.
  EXPECT_EQ(files_->FullPath("..\\x\\..\\Neu.txt"), dir_.path() + "/Neu.txt");
  // The name "bilder" is relative, so the parent has to be current again before RemoveDir.
  EXPECT_EQ(files_->ChangeDir(".."), dos::kOk);
  EXPECT_EQ(files_->RemoveDir("bilder"), dos::kOk);
}

TEST_F(HostFilesTest, FindFirstFollowsDosAttributeRules) {
  WriteHostFile("a.lst", "1");
  WriteHostFile("B.LST", "22");
  WriteHostFile("c.txt", "333");
  WriteHostFile(".hidden", "");
  std::filesystem::create_directory("Sub");
  WriteHostFile("Sub/d.lst", "");
  // With attributes 0 only ordinary files are found. kDirectory and kHidden add directories or dot
  // files to these instead of replacing them.
  EXPECT_EQ(Find("*.LST", 0), (std::set<std::string>{"a.lst", "B.LST"}));
  EXPECT_EQ(Find("?.*", 0), (std::set<std::string>{"a.lst", "B.LST", "c.txt"}));
  EXPECT_EQ(Find("*.*", kDirectory),
            (std::set<std::string>{".", "..", "a.lst", "B.LST", "c.txt", "Sub"}));
  EXPECT_EQ(Find("*", kHidden), (std::set<std::string>{".hidden", "a.lst", "B.LST", "c.txt"}));
  // The entry holds the bare name, without the directory part of the pattern.
  EXPECT_EQ(Find("SUB\\*.lst", 0), (std::set<std::string>{"d.lst"}));
  EXPECT_TRUE(Find("*.dbf", 0).empty());

  std::unique_ptr<DirSearch> search;
  DirEntry entry;
  ASSERT_EQ(files_->FindFirst("c.txt", 0, search, entry), dos::kOk);
  EXPECT_EQ(entry.size, 3);
  EXPECT_EQ(entry.attributes, kArchive);
  EXPECT_GE(entry.year, 2020);
  EXPECT_EQ(files_->FindNext(*search, entry), dos::kNoMoreFiles);
  EXPECT_EQ(files_->FindFirst("nodir\\*.*", 0, search, entry), dos::kPathNotFound);
}

TEST_F(HostFilesTest, FreeSpaceOfExistingAndNewFiles) {
  WriteHostFile("here.dbf", "");
  // An answer is also needed for a file that is yet to be created, even below directories that do
  // not exist, and for an empty name.
  for (const char* name : {"here.dbf", "not-yet.dbf", "nodir\\deeper\\x.dbf", ""}) {
    std::int64_t bytes = 0;
    EXPECT_EQ(files_->FreeSpace(name, bytes), dos::kOk) << name;
    EXPECT_GT(bytes, 0) << name;
  }
}

TEST_F(HostFilesTest, ReadOnlyOpensFallBackToTheDataDirectory) {
  std::filesystem::create_directory("share");
  WriteHostFile("share/COLOR.LIB", "lib");
  files_->SetDataDir(dir_.path() + "/share");
  FileHandle h = kNoHandle;
  // The fallback is for reading a bare name: an open that may write, or a name with a directory
  // part, does not reach the data directory.
  EXPECT_EQ(files_->Open("color.lib", Access::kReadWrite, Share::kDenyNone, h), dos::kFileNotFound);
  EXPECT_EQ(files_->Open("sub\\color.lib", Access::kRead, Share::kDenyNone, h), dos::kPathNotFound);
  ASSERT_EQ(files_->Open("color.lib", Access::kRead, Share::kDenyNone, h), dos::kOk);
  files_->Close(h);
  WriteHostFile("COLOR.LIB", "own");  // the current directory comes first
  ASSERT_EQ(files_->Open("color.lib", Access::kRead, Share::kDenyNone, h), dos::kOk);
  char buffer[4];
  std::size_t got = 0;
  files_->Read(h, buffer, sizeof buffer, got);
  EXPECT_EQ(std::string(buffer, got), "own");
}

TEST(DosErrorTest, ErrnoTable) {
  // Several errno values share a DOS number, so the way back is not unique. EWOULDBLOCK, which a
  // refused lock gives, becomes 32, the sharing violation.
  const std::pair<int, int> cases[] = {
      {0, 0},        {ENOENT, 2},  {ENOTDIR, 3},      {EMFILE, 4},  {ENFILE, 4},
      {EACCES, 5},   {EPERM, 5},   {EISDIR, 5},       {EBADF, 6},   {ENOMEM, 8},
      {EROFS, 19},   {EIO, 31},    {EWOULDBLOCK, 32}, {EEXIST, 80}, {ENOSPC, 101},
      {EDQUOT, 101}, {EINVAL, 31},
  };
  for (const auto& [err, dos_error] : cases) EXPECT_EQ(DosErrorFromErrno(err), dos_error) << err;
}

}  // namespace
}  // namespace platform
