#include "support/errors.h"

#include <cstddef>

namespace support {

namespace {

// ErrorContext is a length-prefixed text of the original's kind.
constexpr std::size_t kMaxContext = 255;

}  // namespace

void RaiseError(int code, std::string_view text) {
  ErrorResult = static_cast<std::int16_t>(code);
  ErrorContext.assign(text.substr(0, kMaxContext));
  if (HaltOnError) ShowErrorAndHalt();
}

void DisableErrorHalt() {
  HaltOnError = false;
}

}  // namespace support
