#include "tools/csv.h"

namespace tools {
namespace {

constexpr int kEnd = std::char_traits<char>::eof();

}  // namespace

std::string CsvField(std::string_view value) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
  std::string quoted = "\"";
  for (char c : value) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string CsvRecord(const std::vector<std::string>& fields) {
  std::string record;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += ',';
    record += CsvField(fields[i]);
  }
  return record + "\r\n";
}

int CsvReader::Get() {
  const int c = in_.get();
  if (c == '\n') ++line_;
  return c;
}

bool CsvReader::AtLineEnd(int c) {
  if (c == '\n') return true;
  if (c != '\r') return false;
  // A CR alone ends the line as well; count it as one.
  if (Peek() == '\n') {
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
      if (c != ',' && c != kEnd && c != '\r' && c != '\n') {
        error_ = "Text nach schließendem Anführungszeichen";
        if (!AtLineEnd(c)) SkipRestOfLine();
        return Status::kMalformed;
      }
    } else {
      while (c != ',' && c != kEnd && c != '\r' && c != '\n') {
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
    if (c != ',') break;
    c = Get();
  }
  if (c != kEnd) AtLineEnd(c);
  return Status::kRecord;
}

}  // namespace tools
