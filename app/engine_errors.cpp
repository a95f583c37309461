#include "app/engine_errors.h"

#include "forms/bell.h"
#include "screen/error_box.h"
#include "support/errors.h"
#include "table/navigation.h"

namespace app {
namespace {

constexpr int kOutOfRange = 212;

}  // namespace

bool EngineFailed() {
  if (support::ErrorResult == 0) return false;
  forms::Bell();
  screen::ErrorMessageBox();
  return true;
}

bool SkipFailed(std::int32_t n) {
  // Only these two starts give SKIP's own 212; the same number from a
  // record the index named but the table lacks is a failure.
  const bool end_of_move = table::RecCount() == 0 || (n >= 0 && table::dEOF());
  table::SKIP(n);
  if (end_of_move && support::ErrorResult == kOutOfRange) return false;
  return EngineFailed();
}

}  // namespace app
