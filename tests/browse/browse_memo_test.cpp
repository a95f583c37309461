// A note cell: edited in the text editor through the memo store's slot,
// shown only without the memo store, and the memo store's message when the
// editor is not part of the program.
#include "browse_table_fixture.h"
#include "memo/memo.h"

namespace browse_test {
namespace {

constexpr char kNotes[] = "NOTIZEN.DBF";
constexpr platform::BiosKey kCtrlHomeKey{0, 119};

class BrowseMemoTest : public BrowseTableTest {
 protected:
  void SetUp() override {
    BrowseTableTest::SetUp();
    memo::StartMemoStore();
    table::CloseDatabases();
    table::WorkArea scratch;
    table::CreateDbf(
        scratch, kNotes,
        std::vector<table::FieldDesc>{{"NAME", 'C', 10, 0, 0}, {"NOTIZ", 'M', 10, 0, 0}});
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    table::USE(kNotes, nullptr, 0);
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    for (const char* name : {"Anna", "Bernd"}) {
      table::ClearRecord();
      table::WriteTextSlot(table::FieldAddress(1), 10, name);
      table::Append();
    }
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    table_before_ = platform_.memory_files().Get(kNotes);
  }

  // The editor of the test: the note it is given, and "Notiz" to store.
  void UseEditor() {
    table::EngineHooks.EditText = [this](const std::string& options) {
      options_ = options;
      memo::MemoLines.SetLine(1, "Notiz");
      memo::MemoLineCount = 1;
      memo::MemoEditResult = memo::kStoreText;
    };
  }

  std::string NoteField(int record) {
    const std::string bytes = platform_.memory_files().Get(kNotes);
    const std::size_t header = static_cast<std::uint8_t>(bytes[8]) +
                               256 * static_cast<std::size_t>(static_cast<std::uint8_t>(bytes[9]));
    return bytes.substr(header + static_cast<std::size_t>(record - 1) * 21 + 11, 10);
  }

  std::string table_before_;
  std::string options_ = "(not called)";
};

TEST_F(BrowseMemoTest, TheEditorStoresTheNoteAndTheRecordNamesIt) {
  UseEditor();
  Run({K(kRightKey), K(kF2)});
  EXPECT_EQ(options_, "");
  EXPECT_EQ(NoteField(1), "         1");
  EXPECT_EQ(NoteField(2), "          ");
  EXPECT_EQ(Text(3, 1, 15), "Anna      │MEMO");
  EXPECT_EQ(Text(4, 1, 15), "Bernd     │memo");
  EXPECT_EQ(platform_.memory_files().Get("NOTIZEN.DBT").substr(512, 9), "Notiz\r\n\x1A\x1A");

  // Ctrl+Home starts it too; a typed letter on a note does not.
  options_ = "(not called)";
  Run({K(kDownKey), K(kRightKey), T("x"), K(kCtrlHomeKey)});
  EXPECT_EQ(NoteField(2), "         2");
  EXPECT_EQ(options_, "");
}

TEST_F(BrowseMemoTest, WithoutTheEditorTheMemoStoreSaysSoAndNothingChanges) {
  Run({K(kRightKey), K(kF2), P(), K(kEnterKey)});
  EXPECT_TRUE(Showed("Fehler Nr. 220")) << screens_.at(0);
  EXPECT_TRUE(Showed("Editor-Unit EDIT ist nicht eingebunden.")) << screens_.at(0);
  EXPECT_EQ(platform_.memory_files().Get(kNotes), table_before_);
  EXPECT_EQ(Text(3, 1, 15), "Anna      │memo");
}

TEST_F(BrowseMemoTest, WithoutTheMemoStoreTheNoteIsOnlyShown) {
  table::EngineHooks.MemoEdit = nullptr;
  Run({K(kRightKey), K(kF2), K(kDownKey)});
  EXPECT_EQ(table::RecNo(), 2);
  EXPECT_EQ(platform_.memory_files().Get(kNotes), table_before_);
  EXPECT_TRUE(screens_.empty());
}

}  // namespace
}  // namespace browse_test
