/*
 * Checks how KeyDecoder turns terminal bytes into BIOS key events, with one test per table row
 * plus two tests that step the decoder by hand. Small builders spell out the expected events,
 * Decode plays a row's chunks into a fresh decoder, and the whole resulting vector is compared, so
 * a missing, extra or reordered event fails too. No clock is involved: a pause is simulated by
 * calling Expire when Pending reports undecided bytes. How a row splits its bytes into chunks is
 * therefore part of its input.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// The scan code is part of the expectation because the character alone can be ambiguous: '-' on
// the main block is 0Ch here, while keypad '+' is expected with 0Dh.
KeyEvent Typed(std::uint8_t ascii, std::uint8_t scan) {
  return {{ascii, scan}};
}
// A zero ascii byte means a key without a character, so the scan code alone tells which one it
// was. Shift flags default to none, which makes rows without Shift also assert that no flag is
// set.
KeyEvent Extended(std::uint8_t scan, std::uint8_t shift_flags = 0) {
  return {{0x00, scan}, shift_flags};
}
// A typed character whose code is a control code: never the key.
KeyEvent Glyph(std::uint8_t code) {
  // The mark is what separates this from a real key with the same code: "←" gives 1Bh with scan
  // code 0 and kGlyph, the Esc key gives 1Bh with scan code 01h and no mark.
  return {{code, 0x00, KeyText::kGlyph}};
}
// Both codes are zero since there is no CP437 byte to report; only the text mark says that a
// character was there at all.
KeyEvent Foreign() {
  return {{0x00, 0x00, KeyText::kForeign}};
}
// The event as part of a paste (the first of its paste when start).
KeyEvent Pasted(KeyEvent event, bool start = false) {
  // The event was passed by value, so the builders nest freely: Pasted(Glyph(0x1B)) keeps the
  // glyph mark and adds the paste mark.
  event.key.pasted = true;
  event.key.paste_start = start;
  return event;
}

// Each chunk arrives at once; between chunks (and after the last) the ESC
// delay passes.
std::vector<KeyEvent> Decode(const std::vector<std::string>& chunks) {
  // Each call starts with its own decoder, so an unfinished sequence or an open paste in one row
  // can't leak into the next.
  KeyDecoder decoder;
  std::vector<KeyEvent> out;
  for (const std::string& chunk : chunks) {
    // Where char is signed, a UTF-8 byte such as C3h is held as a negative number; the cast brings
    // it back to 195 before it is fed.
    for (char byte : chunk) decoder.Feed(static_cast<std::uint8_t>(byte), out);
    // This makes {"\x1Bx"} and {"\x1B", "x"} different inputs. The first is Alt+X, one event
    // 00,2D; in the second the ESC is expired before the x arrives, which gives Esc and then a
    // plain x.
    if (decoder.Pending()) decoder.Expire(out);
  }
  return out;
}

struct DecodeCase {
  // Becomes the last part of the test name, so it must be unique in the table and use only
  // letters, digits and underscores, as GoogleTest demands.
  const char* name;
  // These are std::string so that a NUL byte can be input, but a plain literal would stop at it;
  // such a row has to give the length, as in std::string(1, '\0').
  std::vector<std::string> chunks;
  std::vector<KeyEvent> expected;
};

std::string PrintKeys(const std::vector<KeyEvent>& keys) {
  std::string text;
  // With byte-sized codes the longest marks add 7 + 8 + 7 + 6 = 28 characters, which still fits. A
  // new or longer mark has to be counted in, or snprintf cuts the text short.
  char buffer[64];  // the longest key: 13 characters and four marks
  for (const KeyEvent& k : keys) {
    std::snprintf(buffer, sizeof buffer, "{%02X,%02X f%02X%s%s%s%s} ", k.key.ascii, k.key.scan,
                  k.shift_flags, k.toggles_scroll_lock ? " scroll" : "",
                  k.key.text == KeyText::kGlyph     ? " glyph"
                  : k.key.text == KeyText::kForeign ? " foreign"
                                                    : "",
                  k.key.pasted ? " pasted" : "", k.key.paste_start ? " start" : "");
    text += buffer;
  }
  return text;
}

class KeyDecoderTable : public testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoderTable, DecodesBytesToBiosKeys) {
  const DecodeCase& c = GetParam();
  const std::vector<KeyEvent> got = Decode(c.chunks);
  EXPECT_EQ(got, c.expected) << "got " << PrintKeys(got) << "\nwant " << PrintKeys(c.expected);
}

// The modifier parameter is 1 plus a sum of Shift 1, Alt 2 and Ctrl 4, so 5 is Ctrl and 6 is
// Ctrl+Shift. Literals are split after \x1B when a hex digit follows, because the escape would
// swallow it. Inside a paste a pause must not settle anything: ESC [ 2, a pause and then 01~ still
// form the end mark, whereas outside a paste the same kind of cut drops the partial sequence.
const DecodeCase kCases[] = {
    // Typed characters keep their byte and the key's scan code.
    {"Letters", {"aZ"}, {Typed('a', 0x1E), Typed('Z', 0x2C)}},
    {"DigitsAndPunctuation",
     {"1!-/ "},
     {Typed('1', 0x02), Typed('!', 0x02), Typed('-', 0x0C), Typed('/', 0x35), Typed(' ', 0x39)}},
    // Control bytes.
    {"Enter", {"\r"}, {Typed(0x0D, 0x1C)}},
    {"CtrlJ", {"\n"}, {Typed(0x0A, 0x24)}},
    {"TabAndCtrlLetters",
     {"\t\x01\x13\x11\x03\x1A"},
     {Typed(0x09, 0x0F), Typed(0x01, 0x1E), Typed(0x13, 0x1F), Typed(0x11, 0x10), Typed(0x03, 0x2E),
      Typed(0x1A, 0x2C)}},
    {"BackspaceBothBytes", {"\x7F\x08"}, {Typed(0x08, 0x0E), Typed(0x08, 0x0E)}},
    {"CtrlAtIsExtended03", {std::string(1, '\0')}, {Extended(0x03)}},
    // UTF-8 becomes the CP437 byte. A character whose code is a control
    // code is marked as a glyph, one the code page lacks as foreign: neither
    // is ever a key.
    {"Umlauts",
     {"äöüÄÖÜß"},
     {Typed(0x84, 0), Typed(0x94, 0), Typed(0x81, 0), Typed(0x8E, 0), Typed(0x99, 0),
      Typed(0x9A, 0), Typed(0xE1, 0)}},
    {"ControlCodeGlyphsAreNoKeys",
     {"←•◘☺§⌂▲"},
     {Glyph(0x1B), Glyph(0x07), Glyph(0x08), Glyph(0x01), Glyph(0x15), Glyph(0x7F), Glyph(0x1E)}},
    {"CharacterOutsideCodePageForeign", {"a€b"}, {Typed('a', 0x1E), Foreign(), Typed('b', 0x30)}},
    {"EmojiForeign", {"\xF0\x9F\x98\x80x"}, {Foreign(), Typed('x', 0x2D)}},
    {"MalformedUtf8Dropped", {"\x80\xC3x\xFF"}, {Typed('x', 0x2D)}},
    {"OverlongUtf8Dropped", {"\xC0\xA1\xC1\x81\xE0\x80\xA1y"}, {Typed('y', 0x15)}},
    {"Utf8CutByPauseDropped", {"\xC3", "a"}, {Typed('a', 0x1E)}},
    // Esc, Alt keys.
    {"LoneEsc", {"\x1B"}, {Typed(0x1B, 0x01)}},
    {"EscThenLetterAfterDelay", {"\x1B", "x"}, {Typed(0x1B, 0x01), Typed('x', 0x2D)}},
    {"DoubleEsc", {"\x1B\x1B"}, {Typed(0x1B, 0x01), Typed(0x1B, 0x01)}},
    {"AltLetters", {"\x1Bx", "\x1BQ", "\x1Bm"}, {Extended(0x2D), Extended(0x10), Extended(0x32)}},
    {"AltDigits",
     {"\x1B"
      "1",
      "\x1B"
      "9",
      "\x1B"
      "0"},
     {Extended(0x78), Extended(0x80), Extended(0x81)}},
    {"AltBackspace", {"\x1B\x7F"}, {Extended(0x0E)}},
    {"EscBracketAloneIsAltBracket", {"\x1B["}, {Extended(0x1A)}},
    {"EscOAloneIsAltO", {"\x1BO"}, {Extended(0x18)}},
    // Cursor block, both CSI and SS3.
    {"ArrowsCsi",
     {"\x1B[A\x1B[B\x1B[C\x1B[D"},
     {Extended(0x48), Extended(0x50), Extended(0x4D), Extended(0x4B)}},
    {"ArrowsSs3",
     {"\x1BOA\x1BOB\x1BOC\x1BOD"},
     {Extended(0x48), Extended(0x50), Extended(0x4D), Extended(0x4B)}},
    {"HomeEndVariants",
     {"\x1B[H\x1B[F\x1BOH\x1BOF\x1B[1~\x1B[4~\x1B[7~\x1B[8~"},
     {Extended(0x47), Extended(0x4F), Extended(0x47), Extended(0x4F), Extended(0x47),
      Extended(0x4F), Extended(0x47), Extended(0x4F)}},
    {"InsDelPages",
     {"\x1B[2~\x1B[3~\x1B[5~\x1B[6~"},
     {Extended(0x52), Extended(0x53), Extended(0x49), Extended(0x51)}},
    {"CtrlCursorKeys",
     {"\x1B[1;5D\x1B[1;5C\x1B[1;5F\x1B[1;5H\x1B[6;5~\x1B[5;5~"},
     {Extended(0x73), Extended(0x74), Extended(0x75), Extended(0x77), Extended(0x76),
      Extended(0x84)}},
    {"ShiftTab", {"\x1B[Z"}, {Extended(0x0F)}},
    {"KeypadEnter", {"\x1BOM"}, {Typed(0x0D, 0x1C)}},
    {"KeypadApplicationDigits",
     {"\x1BOp\x1BOy\x1BOk"},
     {Typed('0', 0x0B), Typed('9', 0x0A), Typed('+', 0x0D)}},
    // Function keys in every family of sequences.
    {"F1ToF4Ss3",
     {"\x1BOP\x1BOQ\x1BOR\x1BOS"},
     {Extended(0x3B), Extended(0x3C), Extended(0x3D), Extended(0x3E)}},
    {"F1ToF5Vt220",
     {"\x1B[11~\x1B[12~\x1B[13~\x1B[14~\x1B[15~"},
     {Extended(0x3B), Extended(0x3C), Extended(0x3D), Extended(0x3E), Extended(0x3F)}},
    {"F6ToF12",
     {"\x1B[17~\x1B[18~\x1B[19~\x1B[20~\x1B[21~\x1B[23~\x1B[24~"},
     {Extended(0x40), Extended(0x41), Extended(0x42), Extended(0x43), Extended(0x44),
      Extended(0x85), Extended(0x86)}},
    {"LinuxConsoleF1ToF5", {"\x1B[[A\x1B[[E"}, {Extended(0x3B), Extended(0x3F)}},
    // Modifiers.
    {"ShiftF1SetsLeftShift", {"\x1B[1;2P"}, {Extended(0x54, kLeftShift)}},
    {"ShiftF1OldSs3Form", {"\x1BO2P"}, {Extended(0x54, kLeftShift)}},
    {"CtrlF10", {"\x1B[21;5~"}, {Extended(0x67)}},
    {"AltF1", {"\x1B[1;3P"}, {Extended(0x68)}},
    {"ShiftAltF2", {"\x1B[1;4Q"}, {Extended(0x69, kLeftShift)}},
    {"CtrlAltF3", {"\x1B[1;7R"}, {Extended(0x6A)}},
    {"CtrlShiftLeftIsLeftWithRightShift", {"\x1B[1;6D"}, {Extended(0x4B, kRightShift)}},
    {"ShiftUpSetsLeftShift", {"\x1B[1;2A"}, {Extended(0x48, kLeftShift)}},
    {"ShiftF12TogglesScrollLock", {"\x1B[24;2~"}, {{{0x00, 0x88}, kLeftShift, true}}},
    // Unknown and malformed sequences are dropped whole, never typed.
    {"UnknownCsiDropped", {"\x1B[99~a"}, {Typed('a', 0x1E)}},
    {"PrivateCsiDropped", {"\x1B[?1;2cb"}, {Typed('b', 0x30)}},
    {"UnknownFinalDropped", {"\x1B[1;5Xc"}, {Typed('c', 0x2E)}},
    {"BadModifierDropped", {"\x1B[1;99Ad"}, {Typed('d', 0x20)}},
    {"ThreeParamsDropped", {"\x1B[1;2;3Ae"}, {Typed('e', 0x12)}},
    {"OverlongCsiDropped", {"\x1B[" + std::string(40, '1') + "~f"}, {Typed('f', 0x21)}},
    {"UnknownSs3Dropped", {"\x1BO;g"}, {Typed('g', 0x22)}},
    {"CsiCutByPauseDropped", {"\x1B[1;", "5C"}, {Typed('5', 0x06), Typed('C', 0x2E)}},
    {"EscInsideCsiStartsOver", {"\x1B[1\x1B[A"}, {Extended(0x48)}},
    {"AltOfNonKeyDropped", {"\x1B\x01h"}, {Typed('h', 0x23)}},
    // Bracketed paste: characters marked as pasted, never keys.
    {"PasteIsMarkedText",
     {"\x1B[200~j\x1B[201~j"},
     {Pasted(Typed('j', 0x24), true), Typed('j', 0x24)}},
    {"PasteLineEndsAreEnterControlBytesDropped",
     {"\x1B[200~a\r\nb\nc\rd\t\x01\x7F\x08"
      "e\x1B[201~"},
     {Pasted(Typed('a', 0x1E), true), Pasted(Typed(0x0D, 0x1C)), Pasted(Typed('b', 0x30)),
      Pasted(Typed(0x0D, 0x1C)), Pasted(Typed('c', 0x2E)), Pasted(Typed(0x0D, 0x1C)),
      Pasted(Typed('d', 0x20)), Pasted(Typed('e', 0x12))}},
    {"PasteKeepsUtf8AndMarksGlyphs",
     {"\x1B[200~ä←€\x1B[201~"},
     {Pasted(Typed(0x84, 0), true), Pasted(Glyph(0x1B)), Pasted(Foreign())}},
    {"PasteHoldsNoKeySequences",
     {"\x1B[200~\x1B[A\x1B[20x\x1B", "[201~q"},
     {Pasted(Typed('[', 0x1A), true), Pasted(Typed('A', 0x1E)), Pasted(Typed('[', 0x1A)),
      Pasted(Typed('2', 0x03)), Pasted(Typed('0', 0x0B)), Pasted(Typed('x', 0x2D)),
      Typed('q', 0x10)}},
    {"PasteArrivingInPiecesWaitsForItsEndMark",
     {"\x1B[200~ab", "\xC3",
      "\xA4"
      "c\x1B[2",
      "01~\r"},
     {Pasted(Typed('a', 0x1E), true), Pasted(Typed('b', 0x30)), Pasted(Typed(0x84, 0)),
      Pasted(Typed('c', 0x2E)), Typed(0x0D, 0x1C)}},
    {"EachPasteHasItsStart",
     {"\x1B[200~x\x1B[201~\x1B[200~\x1B[201~\x1B[200~y\x1B[201~"},
     {Pasted(Typed('x', 0x2D), true), Pasted(Typed('y', 0x15), true)}},
    {"EndMarkOutsideAPasteDropped", {"\x1B[201~z"}, {Typed('z', 0x2C)}},
};

// ValuesIn makes one test of each row, and the lambda names it after the row instead of its index,
// as in Sequences/KeyDecoderTable.DecodesBytesToBiosKeys/LoneEsc.
INSTANTIATE_TEST_SUITE_P(Sequences, KeyDecoderTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DecodeCase>& info) {
                           return std::string(info.param.name);
                         });

// Guards against added lag: the final byte must yield the event at once, with nothing left for
// Expire. Decode would hide a late event, since it expires pending input by itself.
TEST(KeyDecoder, CompleteSequenceNeedsNoDelay) {
  KeyDecoder decoder;
  std::vector<KeyEvent> out;
  // Looping over the bare literal would include its terminating NUL, which decodes to an extra key
  // 00,03; the std::string leaves it out.
  for (char byte : std::string("\x1B[1;5C")) decoder.Feed(static_cast<std::uint8_t>(byte), out);
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(out, std::vector<KeyEvent>{Extended(0x74)});
}

// A single ESC may be the Esc key or the start of a sequence, so nothing may come out until the
// delay has been declared over.
TEST(KeyDecoder, EscWaitsForTheDelay) {
  KeyDecoder decoder;
  std::vector<KeyEvent> out;
  decoder.Feed(0x1B, out);
  EXPECT_TRUE(decoder.Pending());
  EXPECT_TRUE(out.empty());
  decoder.Expire(out);
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(out, std::vector<KeyEvent>{Typed(0x1B, 0x01)});
}

}  // namespace
}  // namespace platform
