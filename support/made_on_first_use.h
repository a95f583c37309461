// A program-wide object made on its first use and kept until the program
// ends, destroyed as a function's static is. Asking for it again costs one
// test of a pointer: the guard of the static, with the registers it needs,
// lies in a function of its own that runs once. For state asked for at
// every step of a walk (the work areas, the index engine's areas).
#pragma once

namespace support {

template <typename T>
[[gnu::noinline]] T* MakeOnFirstUse() {
  static T object;
  return &object;
}

// The one T of the program.
template <typename T>
T& MadeOnFirstUse() {
  static constinit T* made = nullptr;
  if (made == nullptr) made = MakeOnFirstUse<T>();
  return *made;
}

}  // namespace support
