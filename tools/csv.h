// Comma-separated values as RFC 4180 defines them: fields separated by
// commas (or another separator, ';' as German spreadsheets write), records
// ended by CRLF (LF alone is accepted when reading), a
// field quoted with '"' when it holds a comma, a quote or a line break,
// quotes inside doubled.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// One field, quoted when needed (it holds the separator, a quote or a
// line break).
std::string CsvField(std::string_view value, char separator = ',');
// The fields joined by the separator and ended by CRLF.
std::string CsvRecord(const std::vector<std::string>& fields, char separator = ',');

class CsvReader {
 public:
  explicit CsvReader(std::istream& in) : in_(in) {}

  enum class Status { kRecord, kMalformed, kEnd };

  // The first line, read ahead before the first record and read again by
  // Next; a UTF-8 byte-order mark before it is skipped for good.
  const std::string& FirstLine();
  void SetSeparator(char separator) { separator_ = separator; }

  // The next record; empty lines are skipped. A malformed record (a quote
  // inside an unquoted field, text after a closing quote, a quote left
  // open at the end) is skipped to the end of its line and Error() says
  // what was wrong.
  Status Next(std::vector<std::string>& fields);
  // The line (1-based) on which the last record began.
  int Line() const { return record_line_; }
  const std::string& Error() const { return error_; }

 private:
  int Get();
  int Peek();
  // Consumes a line end that starts with c (CR, LF or CRLF).
  bool AtLineEnd(int c);
  void SkipRestOfLine();

  std::istream& in_;
  char separator_ = ',';
  // What FirstLine read ahead, handed out before the stream's bytes.
  std::string ahead_;
  std::size_t ahead_pos_ = 0;
  bool first_line_read_ = false;
  int line_ = 1;
  int record_line_ = 0;
  std::string error_;
};

}  // namespace tools
