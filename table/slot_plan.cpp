#include "table/slot_plan.h"

#include <algorithm>

#include "table/field_values.h"
#include "table/user_slots.h"

namespace table {
namespace {

// The bytes at the start of a slot that its step writes whatever a whole
// field holds: a text its length byte and all characters, a date its
// length byte and at least the eight characters of the shortest date form.
std::size_t AlwaysWritten(const SlotPlan::Step& step, std::size_t slot_size) {
  if (step.conversion != SlotPlan::Conversion::kDate) return slot_size;
  return std::min<std::size_t>(slot_size, 1 + kMinDateTextLength);
}

}  // namespace

SlotPlan::SlotPlan(const std::vector<FieldDesc>& fields) {
  steps_.reserve(fields.size());
  for (const FieldDesc& field : fields) {
    steps_.push_back({field.Offset, field.Length, ConversionOf(field.Type, field.Decimals), size_});
    size_ += UserSlotSize(field);
    whole_image_ = std::max<std::uint32_t>(whole_image_, field.Offset + field.Length);
  }
  PlanTextMoves();
}

void SlotPlan::PlanTextMoves() {
  // The bytes of the typed record that are written whatever a whole image
  // holds: by the moves and the length byte of a moved text, by the step of
  // any other field. A move that reaches behind its text reaches into later
  // slots only, which are written after it.
  std::vector<bool> rewritten(size_, false);
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    const std::uint32_t end = i + 1 < steps_.size() ? steps_[i + 1].slot : size_;
    const std::size_t written = AlwaysWritten(steps_[i], end - steps_[i].slot);
    std::fill_n(rewritten.begin() + steps_[i].slot, written, true);
  }
  // Whether bytes [from, to) behind the end of a text (none when to <=
  // from) are all written again.
  const auto rewritten_later = [&](std::size_t from, std::size_t to) {
    return to <= size_ && std::all_of(rewritten.begin() + std::min(from, to),
                                      rewritten.begin() + to, [](bool b) { return b; });
  };
  for (const Step& step : steps_) {
    if (step.conversion != Conversion::kText) {
      unmoved_steps_.push_back(step);
      continue;
    }
    const std::size_t chars = step.slot + 1;
    const std::size_t end = chars + step.length;
    const std::size_t moves = (step.length + kMoveBytes - 1) / kMoveBytes;
    std::size_t last = (moves > 0 ? moves - 1 : 0) * kMoveBytes;
    // The last move ends inside the text when the bytes behind it must be
    // left alone.
    if (moves > 0 && !rewritten_later(end, chars + last + kMoveBytes)) {
      if (step.length < kMoveBytes) {
        unmoved_steps_.push_back(step);
        continue;
      }
      last = step.length - kMoveBytes;
    }
    for (std::size_t at = 0; at < last; at += kMoveBytes) {
      text_moves_.push_back(
          {static_cast<std::uint32_t>(step.offset + at), static_cast<std::uint32_t>(chars + at)});
    }
    if (moves > 0) {
      text_moves_.push_back({static_cast<std::uint32_t>(step.offset + last),
                             static_cast<std::uint32_t>(chars + last)});
    }
    text_lengths_.push_back({step.slot, step.length});
  }
  for (const TextMove& move : text_moves_) {
    whole_image_ = std::max<std::uint32_t>(whole_image_, move.from + kMoveBytes);
  }
}

}  // namespace table
