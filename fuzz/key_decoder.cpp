// Any bytes as terminal input: the decoder must turn them into keys in
// bounded steps, never crash and never leave the reader waiting without
// end. The terminal's reader waits for the rest of an unfinished sequence
// at most the ESC delay and then expires it, so after Expire() nothing may
// be pending. A paste is the one thing that waits for its end mark however
// long it takes; once that mark has come (outside a paste it is dropped), a
// plain letter typed afterwards must come out as that letter whatever
// garbage came before.
//
// Input: byte 0 chooses how the bytes arrive (1-32 bytes per read, the ESC
// delay passing after each read); the rest are the bytes. They are decoded
// once as read by read and once as a single burst.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/key_decoder.h"

namespace {

constexpr std::size_t kMaxRead = 32;
constexpr platform::BiosKey kTypedX{'x', 0x2D};
constexpr std::uint8_t kPasteEnd[] = {0x1B, '[', '2', '0', '1', '~'};

// Feeds bytes in reads of `read` bytes, expiring a pending sequence after
// each read; the events, checked for bounds on the way.
std::vector<platform::KeyEvent> Decode(const std::uint8_t* data, std::size_t size,
                                       std::size_t read) {
  platform::KeyDecoder decoder;
  std::vector<platform::KeyEvent> events;
  std::size_t steps = 0;
  for (std::size_t at = 0; at < size; at += read) {
    for (std::size_t i = at; i < size && i < at + read; ++i) {
      decoder.Feed(data[i], events);
      ++steps;
    }
    if (decoder.Pending()) {
      decoder.Expire(events);
      ++steps;
    }
    if (decoder.Pending()) std::abort();
  }
  // Each byte or expiry gives at most one key: nothing is made up.
  if (events.size() > steps) std::abort();

  std::vector<platform::KeyEvent> after;
  for (const std::uint8_t byte : kPasteEnd) decoder.Feed(byte, after);
  if (decoder.Pending()) decoder.Expire(after);
  after.clear();
  decoder.Feed('x', after);
  if (decoder.Pending() || after.size() != 1 || after[0].key != kTypedX) std::abort();
  return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t read = 1 + data[0] % kMaxRead;
  Decode(data + 1, size - 1, read);
  Decode(data + 1, size - 1, size);
  return 0;
}
