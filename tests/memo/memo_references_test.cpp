// Memo fields referring outside their memo file (a file cut short, a
// foreign one): they never come to show a note written later.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "memo_fixture.h"

namespace memo_test {
namespace {

class MemoReferencesTest : public MemoTest {
 protected:
  // A memo file cut short after its first note: records 1 and 4 refer to
  // blocks 3 and 5, which it no longer holds; record 2 has the note.
  void OpenCutShort() {
    Open({NoteField(3), NoteField(1), NoteField(0), NoteField(5)}, DbtFile({"eins\r\n\x1A\x1A"}));
  }

  std::vector<memo::MemoReference> Outside() {
    return memo::MemoReferencesOutside(static_cast<std::int64_t>(files().Get("FOTOS.DBT").size()));
  }

  std::string Note(int record) {
    return memo::MemoText(1, table::IntegerFromField(StoredNote(record)));
  }
};

TEST_F(MemoReferencesTest, BeyondTheFile) {
  struct Case {
    std::int32_t block;
    std::int64_t size;
    bool beyond;
  };
  for (const Case c : {Case{1, 520, false}, Case{2, 520, true}, Case{2, 1025, false},
                       Case{3, 1536, true}, Case{-1, 4096, true}, Case{4194304, 1LL << 40, true},
                       Case{1, 513, true}, Case{1, 512, true}}) {
    EXPECT_EQ(memo::BeyondMemoFile(c.block, c.size), c.beyond) << c.block << " in " << c.size;
  }
}

TEST_F(MemoReferencesTest, FoundAndBlanked) {
  OpenCutShort();
  const std::vector<memo::MemoReference> found = Outside();
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].record, 1);
  EXPECT_EQ(found[0].field, 2);
  EXPECT_EQ(found[0].block, 3);
  EXPECT_EQ(found[1].record, 4);
  EXPECT_EQ(found[1].block, 5);
  ASSERT_EQ(table::RecNo(), 1);
  memo::ClearMemoReferences(found);
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_EQ(StoredNote(1), NoteField(0));
  EXPECT_EQ(StoredNote(2), NoteField(1));
  EXPECT_EQ(StoredNote(4), NoteField(0));
  // The current record's typed record follows: a Replace keeps the blank.
  table::Replace();
  EXPECT_EQ(StoredNote(1), NoteField(0));
  EXPECT_TRUE(Outside().empty());
}

// Each way a note is appended: the first append blanks the references
// outside the file and reports it once; no later note shows through them.
TEST_F(MemoReferencesTest, AppendedNotesNeverShowThroughOldReferences) {
  struct Case {
    const char* what;
    std::function<void(const std::string& text)> append;
  };
  const std::vector<Case> cases = {
      {"MemoWriteText", [](const std::string& text) { memo::MemoWriteText(text + "\r\n"); }},
      {"EditMemo",
       [this](const std::string& text) {
         UseEditor(memo::kStoreText, {text});
         std::int32_t block = 0;
         memo::EditMemo(block, "");
       }},
      {"MemoCopy",
       [this](const std::string& text) {
         table::CurrentArea = 2;
         Open({NoteField(1)}, DbtFile({text + "\r\n\x1A\x1A"}), "QUELLE");
         table::CurrentArea = 1;
         memo::MemoCopy(2, 1);
       }},
  };
  for (const Case& c : cases) {
    OpenCutShort();
    for (int n = 1; n <= 5; ++n) {
      c.append("neu " + std::to_string(n));
      if (n == 1) {
        EXPECT_EQ(support::ErrorResult, 1003) << c.what;
        EXPECT_EQ(support::ErrorContext,
                  MemoName() + ": 2 Verweise außerhalb der Datei gelöscht"_cp437)
            << c.what;
      } else {
        EXPECT_EQ(support::ErrorResult, 0) << c.what << " " << n << ": " << support::ErrorContext;
      }
    }
    EXPECT_GE(files().Get("FOTOS.DBT").size(), 5 * kBlock) << c.what;
    EXPECT_EQ(StoredNote(1), NoteField(0)) << c.what;
    EXPECT_EQ(StoredNote(4), NoteField(0)) << c.what;
    EXPECT_EQ(Note(1), "") << c.what;
    EXPECT_EQ(Note(4), "") << c.what;
    EXPECT_EQ(Note(2), "eins") << c.what;
  }
}

TEST_F(MemoReferencesTest, AFailedLookStopsTheAppend) {
  OpenCutShort();
  const std::string dbt = files().Get("FOTOS.DBT");
  files().FailReadAfter(0);
  EXPECT_EQ(memo::MemoWriteText("neu\r\n"), 0);
  EXPECT_NE(support::ErrorResult, 0);
  files().ClearFaults();
  EXPECT_EQ(files().Get("FOTOS.DBT"), dbt);
  EXPECT_EQ(StoredNote(1), NoteField(3));
}

}  // namespace
}  // namespace memo_test
