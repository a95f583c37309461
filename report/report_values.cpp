/*
 * Shapes value texts for report columns: long texts are cut into pieces of the column width, and
 * numbers get their digits grouped. The caller drives the wrapping by passing the returned next as
 * the following start until it is 0. No state is kept between calls.
 */
#include "report/report_run.h"

#include "support/country.h"
#include "support/text.h"

namespace report {

// Start is 1-based and must be at least 1. "Haus und Hof" in width 6 gives "Haus" with next 6,
// "und" with next 10, then "Hof" with next 0.
WrapPiece WrapText(std::string_view text, int width, int start) {
  WrapPiece out;
  const int length = static_cast<int>(text.size());
  const int end = start + width - 1;
  const auto padded = [width](std::string piece) {
    if (static_cast<int>(piece.size()) < width) piece.append(width - piece.size(), ' ');
    return piece;
  };
  // A column of width 0 shows nothing, and nothing stays pending for it.
  if (width <= 0 || start > length) {
    out.piece = padded({});
    return out;
  }
  int next;
  if (length <= end) {
    out.piece = padded(support::TrimRight(text.substr(start - 1)));
    return out;
  }
  // The word ends exactly at the column edge, so the blank after it is skipped.
  if (text[end] == ' ') {
    out.piece = std::string(text.substr(start - 1, width));
    next = end + 2;
  } else {
    int cut = end;
    while (cut >= start + 1 && text[cut - 1] != ' ') --cut;
    // No blank to break at: the word is cut at the full width. A blank in the first position does
    // not count.
    if (cut < start + 1) cut = end;
    out.piece = padded(std::string(text.substr(start - 1, cut - start + 1)));
    next = cut + 1;
  }
  const bool more = next <= length && !support::TrimRight(text.substr(next - 1)).empty();
  out.next = more ? next : 0;
  return out;
}

std::string InsertThousands(std::string_view number) {
  std::string text(number);
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  text = support::TrimRight(text);
  const std::size_t point = text.find(support::DecimalPoint);
  const std::string integer = text.substr(0, point);
  const std::string rest = point == std::string::npos ? std::string() : text.substr(point);
  std::string out;
  int digits = 0;
  // Works from the right and counts digits only, so -123 gets no separator after its sign.
  for (std::size_t i = integer.size(); i-- > 0;) {
    const char c = integer[i];
    const bool digit = c >= '0' && c <= '9';
    if (digit && digits > 0 && digits % 3 == 0)
      out.insert(out.begin(), support::ThousandsSeparator);
    if (digit) ++digits;
    out.insert(out.begin(), c);
  }
  return out + rest;
}

}  // namespace report
