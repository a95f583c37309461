// The way a record image becomes the typed record (UserRecord), worked out
// once for a field table: for each field where its bytes are, where its
// slot is and how its bytes convert. Like the read-ahead block, the plan is
// the engine's own and outside the heap budget.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "table/field_desc.h"

namespace table {

class SlotPlan {
 public:
  enum class Conversion : std::uint8_t { kText, kDate, kLogical, kReal, kInteger, kNone };
  static constexpr Conversion ConversionOf(char type, std::uint8_t decimals) {
    switch (type) {
      case 'C':
        return Conversion::kText;
      case 'D':
        return Conversion::kDate;
      case 'L':
        return Conversion::kLogical;
      case 'N':
        return decimals > 0 ? Conversion::kReal : Conversion::kInteger;
      case 'M':
        return Conversion::kInteger;
      default:
        return Conversion::kNone;
    }
  }

  struct Step {
    std::uint16_t offset;  // of the field in the image
    std::uint8_t length;   // of the field
    Conversion conversion;
    std::uint32_t slot;  // position of the slot in the typed record
  };

  // kMoveBytes bytes from the image into the typed record.
  struct TextMove {
    std::uint32_t from;
    std::uint32_t to;
  };
  static constexpr std::size_t kMoveBytes = 16;

  // The length byte of a moved text: its field's length.
  struct TextLength {
    std::uint32_t slot;
    std::uint8_t length;
  };

  SlotPlan() = default;
  explicit SlotPlan(const std::vector<FieldDesc>& fields);

  // One step a field, in field order.
  const std::vector<Step>& steps() const { return steps_; }
  // Bytes of the typed record, the deleted flag included.
  std::uint32_t size() const { return size_; }

  // For an image of at least whole_image() bytes, which holds every field
  // whole, the same typed record in three parts: the moves bring the
  // characters of most texts, then their length bytes follow, then the
  // steps of the remaining fields. A move may write past its text, but only
  // bytes that later moves, the length bytes or the remaining steps write
  // again: never a byte outside the typed record or one a step leaves
  // alone.
  std::uint32_t whole_image() const { return whole_image_; }
  const std::vector<TextMove>& text_moves() const { return text_moves_; }
  const std::vector<TextLength>& text_lengths() const { return text_lengths_; }
  const std::vector<Step>& unmoved_steps() const { return unmoved_steps_; }

 private:
  void PlanTextMoves();

  std::vector<Step> steps_;
  std::uint32_t size_ = 1;
  std::uint32_t whole_image_ = 0;
  std::vector<TextMove> text_moves_;
  std::vector<TextLength> text_lengths_;
  std::vector<Step> unmoved_steps_;
};

}  // namespace table
