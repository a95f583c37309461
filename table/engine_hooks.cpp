/*
 * Checks the module's presence and its slot before asking for an index.
 */
#include "table/engine_hooks.h"

namespace table {

bool Indexed() {
  return IndexModulePresent && EngineHooks.IxActive && EngineHooks.IxActive();
}

}  // namespace table
