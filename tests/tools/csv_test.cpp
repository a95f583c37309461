/*
 * Checks CSV writing and reading on plain strings, without a table. The writing test compares
 * quoted fields and records directly. The reading tests go through ReadAll, which calls Next until
 * kEnd and keeps status, starting line and fields of each record, malformed ones included.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/csv.h"

namespace {

using tools::CsvReader;

TEST(CsvWriteTest, QuotesOnlyWhereNeeded) {
  EXPECT_EQ(tools::CsvField("plain text"), "plain text");
  EXPECT_EQ(tools::CsvField("a,b"), "\"a,b\"");
  EXPECT_EQ(tools::CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(tools::CsvField("two\nlines"), "\"two\nlines\"");
  EXPECT_EQ(tools::CsvField(""), "");
  EXPECT_EQ(tools::CsvRecord({"a", "", "b,c"}), "a,,\"b,c\"\r\n");
}

struct Read {
  CsvReader::Status status;
  int line;
  std::vector<std::string> fields;
};

std::vector<Read> ReadAll(const std::string& text) {
  std::istringstream in(text);
  CsvReader reader(in);
  std::vector<Read> all;
  std::vector<std::string> fields;
  for (auto status = reader.Next(fields); status != CsvReader::Status::kEnd;
       status = reader.Next(fields)) {
    // Stored as copies, since the next call to Next fills the same vector again.
    all.push_back({status, reader.Line(), fields});
  }
  return all;
}

TEST(CsvReadTest, RecordsWithQuotesAndLineBreaks) {
  const auto all =
      ReadAll("a,b\r\n\"x,1\",\"he said \"\"no\"\"\"\n\"multi\r\nline\",\n\nlast,\"\"");
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].fields, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(all[1].fields, (std::vector<std::string>{"x,1", "he said \"no\""}));
  EXPECT_EQ(all[1].line, 2);
  EXPECT_EQ(all[2].fields, (std::vector<std::string>{"multi\r\nline", ""}));
  EXPECT_EQ(all[2].line, 3);
  EXPECT_EQ(all[3].fields, (std::vector<std::string>{"last", ""}));
  EXPECT_EQ(all[3].line, 6);
}

TEST(CsvReadTest, MalformedRecordsAreSkippedToTheirLineEnd) {
  const auto all = ReadAll("ok,1\nbad\"quote,2\n\"closed\"tail,3\nok,4\n\"open,5\nnever closed");
  ASSERT_EQ(all.size(), 5u);
  const CsvReader::Status kRecord = CsvReader::Status::kRecord;
  const CsvReader::Status kMalformed = CsvReader::Status::kMalformed;
  EXPECT_EQ(all[0].status, kRecord);
  EXPECT_EQ(all[1].status, kMalformed);
  EXPECT_EQ(all[1].line, 2);
  EXPECT_EQ(all[2].status, kMalformed);
  EXPECT_EQ(all[2].line, 3);
  EXPECT_EQ(all[3].status, kRecord);
  EXPECT_EQ(all[3].fields, (std::vector<std::string>{"ok", "4"}));
  EXPECT_EQ(all[3].line, 4);
  EXPECT_EQ(all[4].status, kMalformed);
  EXPECT_EQ(all[4].line, 5);
}

TEST(CsvReadTest, LoneCarriageReturnEndsALine) {
  const auto all = ReadAll("a\rb\r\rc");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2].fields, (std::vector<std::string>{"c"}));
  EXPECT_EQ(all[2].line, 4);
}

}  // namespace
