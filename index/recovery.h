// How index operations unwind. Every operation entered from outside the
// module runs inside Guarded(): an error raised anywhere below sets the
// error state (support::RaiseError) and abandons the operation at once,
// returning to that public call with the files in the state reached so far.
// The unwinding exception never leaves the module.
#pragma once

#include <string_view>
#include <utility>

namespace ndx {

struct IndexAbort {};

// RaiseError, then abandon the operation.
[[noreturn]] void Fail(int code, std::string_view text);

// Forgets what an abandoned operation left half done: the search modes,
// the navigation slot and a freed node that no insertion took.
void ResetAfterAbort();

template <typename Body>
void Guarded(Body&& body) {
  try {
    std::forward<Body>(body)();
  } catch (const IndexAbort&) {
    ResetAfterAbort();
  }
}

template <typename Result, typename Body>
Result Guarded(Result fallback, Body&& body) {
  try {
    return std::forward<Body>(body)();
  } catch (const IndexAbort&) {
    ResetAfterAbort();
    return fallback;
  }
}

}  // namespace ndx
