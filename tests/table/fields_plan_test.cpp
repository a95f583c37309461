/*
 * Checks table::RecordToUser, which converts a whole record at once, against FieldByField, a plain
 * reference that applies the single-field conversions in turn. Both start from the same prefilled
 * bytes and the complete buffers are compared, so a byte written by one and left alone by the
 * other counts as a difference. One test uses fixed layouts with text slots in awkward places, the
 * other 3000 random layouts, images and date settings from a fixed seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/memory_platform.h"
#include "support/country.h"
#include "support/dates.h"
#include "table/field_access.h"
#include "table/field_values.h"
#include "table/user_slots.h"

namespace {

using table::FieldDesc;

// The typed record as the single-field conversions give it, one field
// after the other, starting from the bytes in user.
std::vector<std::uint8_t> FieldByField(const std::vector<FieldDesc>& fields, std::string_view image,
                                       std::vector<std::uint8_t> user) {
  // Writes the length byte and then the characters, cut to the capacity. The rest of the slot
  // keeps its old bytes, which is part of what is compared.
  const auto text_slot = [&](std::size_t slot, std::size_t capacity, std::string_view text) {
    const std::size_t length = std::min(text.size(), capacity);
    std::copy_n(text.data(), length, user.begin() + static_cast<std::ptrdiff_t>(slot + 1));
    user[slot] = static_cast<std::uint8_t>(std::min<std::size_t>(length, 255));
  };
  std::size_t slot = 0;
  user[slot++] = !image.empty() && image[0] == '*';
  for (const FieldDesc& field : fields) {
    // A field that starts at or beyond the end of the image reads as empty, and one that crosses
    // the end is shortened: offset 38 with length 10 in a 40-byte image gives 2 bytes. The test of
    // the offset also keeps substr from throwing.
    const std::string_view stored =
        field.Offset < image.size() ? image.substr(field.Offset, field.Length) : "";
    switch (field.Type) {
      case 'C':
        text_slot(slot, field.Length, stored);
        break;
      case 'D':
        // The two extra characters make room for the separators: 8 stored digits become up to 10
        // characters, as in 24.12.1988.
        text_slot(slot, field.Length + 2u, table::DateTextFromStored(stored));
        break;
      case 'L':
        user[slot] = !stored.empty() && table::LogicalFromField(stored[0]);
        break;
      case 'N':
        // The decimals decide the slot type: a 6-byte real with them, a 32-bit integer without.
        if (field.Decimals > 0) {
          table::WriteRealSlot(&user[slot], table::RealFromField(stored));
        } else {
          table::WriteInt32Slot(&user[slot], table::IntegerFromField(stored));
        }
        break;
      case 'M':
        table::WriteInt32Slot(&user[slot], table::IntegerFromField(stored));
        break;
      // An unknown type writes nothing, but the slot position still moves on by whatever
      // UserSlotSize gives for it.
      default:
        break;
    }
    slot += table::UserSlotSize(field);
  }
  return user;
}

class RecordPlanTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ends the random test early, so its last date settings do not reach
  // other tests.
  ~RecordPlanTest() override {
    support::DateStyle = 0;
    support::FourDigitYears = false;
  }

  // RecordToUser on the fields and the image, from the bytes in user; the
  // typed record is as large as the fields need, the bytes behind it stay
  // as they were.
  std::vector<std::uint8_t> Converted(const std::vector<FieldDesc>& fields,
                                      const std::string& image, std::vector<std::uint8_t> user) {
    // The vector is a copy of the caller's, so the same start bytes can go to FieldByField
    // afterwards. Fields must be set before UserRecordSizeFor, which computes the size from them.
    table::WorkArea area;
    area.Fields = fields;
    area.RecordBuffer = image;
    area.UserRecord = user.data();
    area.UserRecordSize = table::UserRecordSizeFor(area);
    table::RecordToUser(area);
    return user;
  }

  platform::MemoryPlatform platform_;
  platform::ScopedPlatform scoped_{platform_};
};

// Contiguous fields from offset 1 and an image of their length.
std::vector<FieldDesc> Laid(std::vector<FieldDesc> fields, std::string& image) {
  // Offset 0 is the deleted flag. Lengths 3, 8 and 30 give offsets 1, 4 and 12 and an image of 42
  // bytes.
  std::uint16_t offset = 1;
  for (FieldDesc& field : fields) {
    field.Offset = offset;
    offset = static_cast<std::uint16_t>(offset + field.Length);
  }
  image.assign(offset, 'x');
  return fields;
}

TEST_F(RecordPlanTest, TextsLeaveWhatNoSlotWritesAlone) {
  struct Case {
    const char* name;
    std::vector<FieldDesc> fields;
  };
  const Case cases[] = {
      // Two-digit years fill 8 of the date slot's 10 characters.
      {"text before a date", {{"A", 'C', 3, 0, 0}, {"V", 'D', 8, 0, 0}, {"B", 'C', 30, 0, 0}}},
      {"short text at the end", {{"A", 'C', 20, 0, 0}, {"B", 'C', 5, 0, 0}}},
      {"long text at the end", {{"L", 'L', 1, 0, 0}, {"A", 'C', 40, 0, 0}}},
      {"empty text", {{"A", 'C', 0, 0, 0}, {"V", 'D', 8, 0, 0}}},
      {"unknown type between", {{"A", 'C', 9, 0, 0}, {"X", 'X', 4, 0, 0}, {"V", 'D', 8, 0, 0}}},
  };
  support::FourDigitYears = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string image;
    const std::vector<FieldDesc> fields = Laid(c.fields, image);
    // The buffer is longer than the typed record, so writing past its end shows too: the first
    // case needs only 1 + 4 + 11 + 31 = 47 bytes.
    const std::vector<std::uint8_t> user(400, 0xEE);
    EXPECT_EQ(Converted(fields, image, user), FieldByField(fields, image, user));
  }
}

// What other writers leave in a field of each type, and what the engine
// writes.
std::string StoredBytes(const FieldDesc& field, std::mt19937& random) {
  // The NUL is added as a character because a string built from a literal would stop at it.
  static const std::string kAny = std::string("0123456789 .-+*eETFYNtfynabcxyz") + '\0' + '\xFF';
  std::string bytes(field.Length, ' ');
  for (char& c : bytes) c = kAny[random() % kAny.size()];
  // One field in three keeps its random bytes whatever its type. The others get a plausible value
  // below, except texts and unknown types, which stay random.
  if (random() % 3 == 0) return bytes;
  switch (field.Type) {
    case 'D':
      // Puts in at most 8 digits, from 19000000 to 20299999, so month and day need not exist. A
      // 5-byte field gets the first 5 digits. The length must not change, since the caller takes
      // the next offset from the image size.
      bytes.replace(0, std::min<std::size_t>(8, bytes.size()),
                    std::to_string(19000000 + random() % 1300000), 0, bytes.size());
      break;
    case 'N':
    case 'M': {
      // The cast comes before the subtraction because the generator's type is unsigned and would
      // wrap. The range is -1000000 to 1000000, right-aligned; a number too long for its field
      // leaves blanks.
      const std::string number = std::to_string(static_cast<int>(random() % 2000001) - 1000000);
      bytes = std::string(field.Length, ' ');
      if (number.size() <= bytes.size()) {
        bytes.replace(bytes.size() - number.size(), number.size(), number);
      }
      break;
    }
    case 'L':
      bytes.assign(field.Length, "TFYNtfyn?"[random() % 9]);
      break;
    default:
      break;
  }
  return bytes;
}

// Favours usual lengths but also gives odd ones, including 0 for every type.
std::uint8_t LengthFor(char type, std::mt19937& random) {
  switch (type) {
    case 'C':
      return static_cast<std::uint8_t>(random() % 8 == 0 ? random() % 256 : random() % 70);
    case 'D':
      return static_cast<std::uint8_t>(random() % 4 == 0 ? random() % 13 : 8);
    case 'L':
      return static_cast<std::uint8_t>(random() % 4 == 0 ? random() % 3 : 1);
    default:
      return static_cast<std::uint8_t>(random() % 21);
  }
}

TEST_F(RecordPlanTest, RecordToUserReadsEveryFieldAsItsOwnConversion) {
  std::mt19937 random(1988);
  for (int round = 0; round < 3000; ++round) {
    SCOPED_TRACE(round);
    support::DateStyle = static_cast<std::uint8_t>(random() % 7);
    support::FourDigitYears = random() % 2 == 0;
    std::vector<FieldDesc> fields(1 + random() % 24);
    std::string image(1, random() % 4 == 0 ? '*' : ' ');
    // Most tables lay their fields one after the other; foreign headers put
    // them anywhere, over each other or beyond the record.
    const bool foreign = random() % 5 == 0;
    for (FieldDesc& field : fields) {
      field.Type = "CCCCCDLNNMX"[random() % 11];
      field.Length = LengthFor(field.Type, random);
      field.Decimals = static_cast<std::uint8_t>(field.Type == 'N' ? random() % 4 : 0);
      // The image grows by exactly the field length, so its size is the next offset. At most it
      // reaches 1 + 24 * 255 = 6121, which fits 16 bits.
      field.Offset = static_cast<std::uint16_t>(foreign ? random() % 400 : image.size());
      if (!foreign) image += StoredBytes(field, random);
    }
    // A foreign image still holds just the flag here, so it becomes 0 to 100 bytes long while
    // offsets run to 399. Other images are cut or extended. The refill starts at 1 to keep the
    // deleted flag.
    if (foreign || random() % 8 == 0) {
      image.resize(random() % (image.size() + 100), ' ');
      for (std::size_t i = 1; i < image.size(); ++i) image[i] = static_cast<char>(random());
    }
    // The largest typed record is 1 + 24 * 256 = 6145 bytes, so some random bytes always remain
    // behind it to reveal an overrun.
    std::vector<std::uint8_t> user(7000);
    for (std::uint8_t& byte : user) byte = static_cast<std::uint8_t>(random());
    ASSERT_EQ(Converted(fields, image, user), FieldByField(fields, image, user));
  }
}

}  // namespace
