/*
 * Turns an index error into an IndexAbort exception and puts the module's seek and navigation
 * state back to defaults.
 */
#include "index/index_state.h"

#include "index/recovery.h"
#include "support/errors.h"

namespace ndx {

void Fail(int code, std::string_view text) {
  support::RaiseError(code, text);
  throw IndexAbort{};
}

void ResetAfterAbort() {
  IndexModule& m = Module();
  m.SoftSeek = false;
  m.InternalSeek = false;
  m.NavigationOrder = 1;
  m.FreedNode = 0;
}

}  // namespace ndx
