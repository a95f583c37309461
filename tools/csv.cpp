/*
 * Turns fields into CSV text and parses CSV back one character at a time. Next assembles a record
 * through Get, with Peek as its single character of lookahead; both use up what FirstLine buffered
 * before they touch the stream, so a caller can inspect the header and still have it parsed.
 * FirstLine must come before the first Next, because any Get ends the chance to read ahead.
 */
#include "tools/csv.h"

namespace tools {
namespace {

constexpr int kEnd = std::char_traits<char>::eof();

}  // namespace

std::string CsvField(std::string_view value, char separator) {
  const char special[] = {separator, '"', '\r', '\n'};
  // A value without special characters goes out unchanged; a"b becomes "a""b".
  if (value.find_first_of(std::string_view(special, sizeof special)) == std::string_view::npos) {
    return std::string(value);
  }
  std::string quoted = "\"";
  for (char c : value) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string CsvRecord(const std::vector<std::string>& fields, char separator) {
  std::string record;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += separator;
    record += CsvField(fields[i], separator);
  }
  return record + "\r\n";
}

const std::string& CsvReader::FirstLine() {
  if (first_line_read_) return ahead_;
  first_line_read_ = true;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  for (int c = in_.get(); c != kEnd; c = in_.get()) {
    ahead_ += static_cast<char>(c);
    if (c == '\n') break;
    // Clearing the buffer hides the mark from the caller and from Next alike; a reader that starts
    // with Next skips no mark.
    if (ahead_.size() == kByteOrderMark.size() && ahead_ == kByteOrderMark) ahead_.clear();
  }
  return ahead_;
}

int CsvReader::Get() {
  first_line_read_ = true;
  // The cast keeps bytes from 80h up positive, as the stream's get does; a plain char FFh could
  // equal kEnd.
  const int c =
      ahead_pos_ < ahead_.size() ? static_cast<unsigned char>(ahead_[ahead_pos_++]) : in_.get();
  // Line feeds inside quoted fields count too, so later records still report their true line.
  if (c == '\n') ++line_;
  return c;
}

int CsvReader::Peek() {
  return ahead_pos_ < ahead_.size() ? static_cast<unsigned char>(ahead_[ahead_pos_]) : in_.peek();
}

bool CsvReader::AtLineEnd(int c) {
  if (c == '\n') return true;
  if (c != '\r') return false;
  // A CR alone ends the line as well; count it as one.
  if (Peek() == '\n') {
    // Get counts this LF, so CR LF advances the line number once.
    Get();
  } else {
    ++line_;
  }
  return true;
}

void CsvReader::SkipRestOfLine() {
  for (int c = Get(); c != kEnd && !AtLineEnd(c); c = Get()) {
  }
}

CsvReader::Status CsvReader::Next(std::vector<std::string>& fields) {
  fields.clear();
  error_.clear();
  int c = Get();
  // Empty lines between records carry nothing.
  while (AtLineEnd(c)) c = Get();
  if (c == kEnd) return Status::kEnd;
  record_line_ = line_;

  std::string field;
  while (true) {
    if (c == '"') {
      // Quoted: up to the closing quote; "" stands for one quote.
      while (true) {
        c = Get();
        if (c == kEnd) {
          error_ = "Anführungszeichen nicht geschlossen";
          return Status::kMalformed;
        }
        if (c == '"') {
          if (Peek() != '"') break;
          Get();
        }
        field += static_cast<char>(c);
      }
      c = Get();
      if (c != separator_ && c != kEnd && c != '\r' && c != '\n') {
        error_ = "Text nach schließendem Anführungszeichen";
        if (!AtLineEnd(c)) SkipRestOfLine();
        return Status::kMalformed;
      }
    } else {
      while (c != separator_ && c != kEnd && c != '\r' && c != '\n') {
        if (c == '"') {
          error_ = "Anführungszeichen mitten im Feld";
          SkipRestOfLine();
          return Status::kMalformed;
        }
        field += static_cast<char>(c);
        c = Get();
      }
    }
    fields.push_back(std::move(field));
    field.clear();
    // A separator promises another field, so "a," yields two, the second empty.
    if (c != separator_) break;
    c = Get();
  }
  if (c != kEnd) AtLineEnd(c);
  return Status::kRecord;
}

}  // namespace tools
