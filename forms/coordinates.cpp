/*
 * Switches the coordinate convention and shifts the message row with it.
 */
#include "forms/coordinates.h"

namespace forms {

void SetCoordMode(int flag) {
  CoordMode = flag == 1;
  if (CoordMode && MessageRow != 0) {
    --MessageRow;
  } else {
    ++MessageRow;
  }
}

}  // namespace forms
