// The catalogue's typed record (the table's UserRecord), 318 bytes in field
// order: the deleted flag, then each field in its typed form — texts and
// the date as length byte + characters, FARBE as a boolean byte, NOTIZ as
// the memo's 32-bit block number (little-endian, 0 = no note).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace app {

template <std::size_t Capacity>
struct ShortText {
  std::uint8_t length = 0;
  std::array<char, Capacity> chars{};

  std::string str() const {
    return std::string(chars.data(), length > Capacity ? Capacity : length);
  }
  void assign(std::string_view text) {
    length = static_cast<std::uint8_t>(text.size() > Capacity ? Capacity : text.size());
    for (std::size_t i = 0; i < length; ++i) chars[i] = text[i];
  }
};

struct CatalogueRecord {
  std::uint8_t Deleted = 0;
  ShortText<10> NR;
  ShortText<10> VOM;  // the date text of the current date style
  ShortText<10> DATUM;
  ShortText<57> MOTIV;
  ShortText<57> ORT;
  std::uint8_t FARBE = 0;
  ShortText<20> FORMAT;
  ShortText<18> FILM;
  ShortText<18> BELICHT;
  ShortText<18> BLENDE;
  ShortText<10> FOTOMAG;
  ShortText<10> FOTOLAG;
  ShortText<10> NEGAMAG;
  ShortText<10> NEGALAG;
  ShortText<40> VERLIEHEN;
  std::array<std::uint8_t, 4> NOTIZ{};
};

static_assert(sizeof(CatalogueRecord) == 318, "the catalogue record is 318 bytes");

// The catalogue record variable bound to the catalogue table.
inline CatalogueRecord Record;

}  // namespace app
