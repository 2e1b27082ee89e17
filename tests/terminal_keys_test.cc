/*
 * Feeds byte strings, as a terminal sends them, to the decoders and checks which key, report,
 * reply or mouse event comes out and how many bytes it takes. Most rows become a KeyCase through a
 * small helper and run through one parameterised test, which calls DecodeKey once and looks at the
 * front of the string. The flag for more input decides between waiting and settling: with it an
 * unfinished sequence asks for more and takes nothing, without it the same bytes are decided.
 * KeyPrefix works a step later, on decoded keys, and keeps state from one key to the next.
 */
#include "platform/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mojikit {
namespace {

using S = DecodeStatus;

// The key is compared only when the status is Key. The length is compared for each status, since
// it tells the caller how many bytes to drop.
struct KeyCase {
  const char* name;
  std::string bytes;
  bool more;
  DecodeStatus status;
  KeyWord key;
  size_t length;
};

std::ostream& operator<<(std::ostream& os, const KeyCase& c) { return os << c.name; }
// The result becomes part of the test's name, so it may hold only letters, digits and underscores
// and must not occur twice in one suite. The same name in two suites, such as cut_short, is fine.
std::string KeyCaseName(const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; }

// A length of 0 stands for the whole string: "a" expects 1 byte taken, while "ab" with length 1
// expects the second letter to be left for the next call.
KeyCase Key(const char* name, std::string bytes, KeyWord key, size_t length = 0) {
  // Worked out before the return statement moves from bytes, after which its size can't be relied
  // on.
  size_t n = length == 0 ? bytes.size() : length;
  return {name, std::move(bytes), false, S::Key, key, n};
}
KeyCase Scan(const char* name, std::string bytes, uint8_t scan, size_t length = 0) {
  return Key(name, std::move(bytes), ExtendedKey(scan), length);
}
// The length is given by hand because these rows are about how much of an unusable sequence is
// dropped, and so what is left to be read as the next key.
KeyCase Ignored(const char* name, std::string bytes, size_t length, bool more = false) {
  return {name, std::move(bytes), more, S::Ignored, 0, length};
}
// Length 0 says that nothing was taken: the caller keeps the bytes and asks again once others have
// arrived.
KeyCase More(const char* name, std::string bytes) {
  return {name, std::move(bytes), true, S::NeedMore, 0, 0};
}

// Built from two characters because a hex escape in a literal takes in the hex digits after it:
// "\x1B1" would be the one value 0x1B1, too large for a char, and not ESC and '1'.
std::string AltDigit(char digit) { return std::string{'\x1B', digit}; }

class DecodeKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DecodeKeyTest, Decodes) {
  const KeyCase& c = GetParam();
  DecodedKey got = DecodeKey(c.bytes, c.more);
  EXPECT_EQ(got.status, c.status);
  EXPECT_EQ(got.length, c.length);
  if (c.status == S::Key) {
    EXPECT_EQ(got.key, c.key) << std::hex << got.key;
  }
}

// Control bytes are the letter less 0x40, so 0x17 is 'W' (0x57) with Ctrl. The zero byte is
// expected as an extended key, and its input is made with a count, since the literal "\0" would
// convert to an empty string.
INSTANTIATE_TEST_SUITE_P(
    PlainBytes, DecodeKeyTest,
    ::testing::Values(
        Key("letter", "a", 'a'), Key("first_of_two", "ab", 'a', 1), Key("enter", "\r", kKeyEnter),
        Key("tab", "\t", kKeyTab), Key("ctrl_w", "\x17", ControlCode('W')),
        Key("del_is_backspace", "\x7F", kKeyBackspace), Key("ctrl_h", "\x08", ControlCode('H')),
        Scan("zero_is_ctrl_at", std::string(1, '\0'), kScanCtrlAt), More("nothing_yet", "")),
    KeyCaseName);

// Characters become their code page 437 byte: U+00A3 comes in as 2 bytes and gives 0x9C. One
// without a key is dropped whole, 3 bytes for the euro sign, so that its tail isn't read as keys.
// After E2 95 the 'A' is no continuation byte, so 2 bytes go and the 'A' stays for the next call.
// ED A0 80 would be U+D800, a surrogate, which UTF-8 doesn't allow.
INSTANTIATE_TEST_SUITE_P(
    Utf8, DecodeKeyTest,
    ::testing::Values(Key("pound_sign", "£", 0x9C), Key("frame_corner", "╔", 0xC9),
                      Key("full_block", "█", 0xDB), Key("no_break_space", "\xC2\xA0", 0xFF),
                      Key("two_keys", "╔a", 0xC9, 3), Ignored("euro_has_no_byte", "€", 3),
                      Ignored("smiley_picture", "☺", 3), Ignored("emoji", "😀", 4),
                      Ignored("stray_continuation", "\x80", 1), Ignored("overlong", "\xC0\x80", 1),
                      Ignored("overlong_three", "\xE0\x80\x80", 3),
                      Ignored("surrogate", "\xED\xA0\x80", 3),
                      Ignored("broken_off", std::string("\xE2\x95") + "A", 2),
                      Ignored("cut_short", "\xE2\x95", 2), More("waits_for_rest", "\xE2\x95")),
    KeyCaseName);

// ESC begins sequences but also stands for itself or for Alt, so rows with equal bytes differ by
// the flag: ESC O is Alt-O when nothing follows and a wait when more may. Where no Alt key
// results, as with '-', only the ESC is taken and the other byte becomes the next key. Two ESCs
// have to wait too, because rxvt puts an extra ESC before a sequence for Alt.
INSTANTIATE_TEST_SUITE_P(
    EscapeAndAlt, DecodeKeyTest,
    ::testing::Values(
        Key("lone_esc", "\x1B", kKeyEscape), More("esc_may_start_more", "\x1B"),
        Scan("alt_q", "\x1Bq", kScanAltQ), Scan("alt_shift_q", "\x1BQ", kScanAltQ),
        Scan("alt_p", "\x1Bp", kScanAltP), Scan("alt_m", "\x1Bm", kScanAltM),
        Scan("alt_1", AltDigit('1'), kScanAlt1), Scan("alt_9", AltDigit('9'), kScanAlt9),
        Scan("alt_0", AltDigit('0'), kScanAlt0), Scan("esc_then_o_is_alt_o", "\x1BO", kScanAltO),
        Key("esc_then_bracket", "\x1B[", kKeyEscape, 1), More("csi_start", "\x1B["),
        More("ss3_start", "\x1BO"), Key("esc_then_minus", "\x1B-", kKeyEscape, 1),
        Key("esc_then_del", "\x1B\x7F", kKeyEscape, 1), Key("two_escs", "\x1B\x1B", kKeyEscape, 1),
        More("two_escs_may_be_alt_key", "\x1B\x1B")),
    KeyCaseName);

// XTerm's Alt without "meta sends escape": the eighth bit set, as a byte or,
// in a UTF-8 locale, as the Latin-1 character of that byte.
INSTANTIATE_TEST_SUITE_P(
    EighthBitAlt, DecodeKeyTest,
    ::testing::Values(Scan("utf8_alt_r", "ò", kScanAltR), Scan("utf8_alt_shift_r", "Ò", kScanAltR),
                      Scan("utf8_alt_a", "á", kScanAltA), Scan("utf8_alt_1", "±", kScanAlt1),
                      Scan("utf8_alt_0", "°", kScanAlt0),
                      Scan("utf8_then_letter", "òx", kScanAltR, 2),
                      Scan("byte_alt_r", "\xF2", kScanAltR), Scan("byte_alt_a", "\xE1", kScanAltA),
                      Scan("byte_alt_shift_c", "\xC3", kScanAltC),
                      Scan("byte_alt_1", "\xB1", kScanAlt1),
                      Scan("two_bytes", "\xE1\xE1", kScanAltA, 1),
                      Scan("byte_then_letter", std::string("\xC3") + "A", kScanAltC, 1),
                      More("byte_may_start_utf8", "\xF2"), Ignored("byte_of_no_letter", "\xAD", 1)),
    KeyCaseName);

// The same key comes in several spellings: ESC [ H, ESC O H, ESC [ 1 ~ and ESC [ 7 ~ all mean
// Home. A sequence ends at its final byte, so of ESC [ A x the first 3 bytes go and the x stays.
INSTANTIATE_TEST_SUITE_P(
    CursorKeys, DecodeKeyTest,
    ::testing::Values(Scan("up", "\x1B[A", kScanUp), Scan("down", "\x1B[B", kScanDown),
                      Scan("right", "\x1B[C", kScanRight), Scan("left", "\x1B[D", kScanLeft),
                      Scan("home", "\x1B[H", kScanHome), Scan("end", "\x1B[F", kScanEnd),
                      Scan("ss3_up", "\x1BOA", kScanUp), Scan("ss3_left", "\x1BOD", kScanLeft),
                      Scan("ss3_home", "\x1BOH", kScanHome), Scan("ss3_end", "\x1BOF", kScanEnd),
                      Scan("vt_home", "\x1B[1~", kScanHome), Scan("ins", "\x1B[2~", kScanIns),
                      Scan("del", "\x1B[3~", kScanDel), Scan("vt_end", "\x1B[4~", kScanEnd),
                      Scan("pgup", "\x1B[5~", kScanPgUp), Scan("pgdn", "\x1B[6~", kScanPgDn),
                      Scan("rxvt_home", "\x1B[7~", kScanHome),
                      Scan("rxvt_end", "\x1B[8~", kScanEnd),
                      Scan("up_then_letter", "\x1B[Ax", kScanUp, 3)),
    KeyCaseName);

// The numbers have gaps: 15 is F5 but 17 is F6, and 21 is F10 but 23 is F11, so no single offset
// turns them into keys. The console's ESC [ [ A needs a rule of its own, because '[' already lies
// in the range of final bytes; ending there would leave the 'A' as typing.
INSTANTIATE_TEST_SUITE_P(
    FunctionKeys, DecodeKeyTest,
    ::testing::Values(Scan("ss3_f1", "\x1BOP", kScanF1), Scan("ss3_f2", "\x1BOQ", kScanF2),
                      Scan("ss3_f3", "\x1BOR", kScanF3), Scan("ss3_f4", "\x1BOS", kScanF4),
                      Scan("vt_f1", "\x1B[11~", kScanF1), Scan("vt_f5", "\x1B[15~", kScanF5),
                      Scan("f6", "\x1B[17~", kScanF6), Scan("f8", "\x1B[19~", kScanF8),
                      Scan("f9", "\x1B[20~", kScanF9), Scan("f10", "\x1B[21~", kScanF10),
                      Scan("f11", "\x1B[23~", kScanF11), Scan("f12", "\x1B[24~", kScanF12),
                      Scan("console_f1", "\x1B[[A", kScanF1),
                      Scan("console_f2", "\x1B[[B", kScanF2),
                      Scan("console_f5", "\x1B[[E", kScanF5)),
    KeyCaseName);

// The modifier number is 1 plus the bits Shift 1, Alt 2, Ctrl 4 and Meta 8. A key word holds one
// modifier, so Alt goes before Ctrl and Ctrl before Shift: 7 is 1 + 2 + 4 and gives Alt-Up, 6 is 1
// + 1 + 4 and gives Ctrl-F10. 13 is 1 + 4 + 8, and without the 8 it is Ctrl-Left.
INSTANTIATE_TEST_SUITE_P(
    Modifiers, DecodeKeyTest,
    ::testing::Values(
        Scan("ctrl_left", "\x1B[1;5D", kScanCtrlLeft),
        Scan("ctrl_right", "\x1B[1;5C", kScanCtrlRight),
        Scan("ctrl_home", "\x1B[1;5H", kScanCtrlHome), Scan("ctrl_end", "\x1B[1;5F", kScanCtrlEnd),
        Scan("ctrl_up", "\x1B[1;5A", kScanCtrlUp), Scan("ctrl_down", "\x1B[1;5B", kScanCtrlDown),
        Scan("ctrl_pgup", "\x1B[5;5~", kScanCtrlPgUp),
        Scan("ctrl_pgdn", "\x1B[6;5~", kScanCtrlPgDn), Scan("ctrl_ins", "\x1B[2;5~", kScanCtrlIns),
        Scan("ctrl_del", "\x1B[3;5~", kScanCtrlDel), Scan("shift_up_is_up", "\x1B[1;2A", kScanUp),
        Scan("alt_up", "\x1B[1;3A", kScanAltUp),
        Scan("ctrl_alt_up_takes_alt", "\x1B[1;7A", kScanAltUp),
        Scan("shift_f1", "\x1B[1;2P", kScanShiftF1), Scan("shift_f5", "\x1B[15;2~", kScanShiftF5),
        Scan("shift_f10", "\x1B[21;2~", kScanShiftF10), Scan("ctrl_f1", "\x1B[1;5P", kScanCtrlF1),
        Scan("ctrl_f8", "\x1B[19;5~", kScanCtrlF8), Scan("ctrl_f9", "\x1B[20;5~", kScanCtrlF9),
        Scan("ctrl_f10", "\x1B[21;5~", kScanCtrlF10),
        Scan("ctrl_shift_f10_takes_ctrl", "\x1B[21;6~", kScanCtrlF10),
        Scan("alt_f1", "\x1B[1;3P", kScanAltF1), Scan("alt_f10", "\x1B[21;3~", kScanAltF10),
        Scan("shift_f11", "\x1B[23;2~", kScanShiftF11),
        Scan("shift_f12", "\x1B[24;2~", kScanShiftF12),
        Scan("ctrl_f11", "\x1B[23;5~", kScanCtrlF11), Scan("ctrl_f12", "\x1B[24;5~", kScanCtrlF12),
        Scan("alt_f11", "\x1B[23;3~", kScanAltF11), Scan("alt_f12", "\x1B[24;3~", kScanAltF12),
        Scan("meta_bit_dropped", "\x1B[1;13D", kScanCtrlLeft),
        Scan("old_xterm_ctrl_f1", "\x1BO5P", kScanCtrlF1)),
    KeyCaseName);

// rxvt shows the modifier in the last byte: '$' for Shift, '^' for Ctrl, or a small letter with
// the arrows. '$' lies outside the usual range of final bytes, so it has to be known as an ending.
// The console's numbers for Shift-F1 to Shift-F8 run from 25 to 34 but skip 27 and 30.
INSTANTIATE_TEST_SUITE_P(RxvtAndConsole, DecodeKeyTest,
                         ::testing::Values(Scan("rxvt_shift_ins", "\x1B[2$", kScanIns),
                                           Scan("rxvt_shift_f3", "\x1B[13$", kScanShiftF3),
                                           Scan("rxvt_ctrl_f1", "\x1B[11^", kScanCtrlF1),
                                           Scan("rxvt_ctrl_pgdn", "\x1B[6^", kScanCtrlPgDn),
                                           Scan("rxvt_ctrl_home", "\x1B[7^", kScanCtrlHome),
                                           Scan("rxvt_shift_up", "\x1B[a", kScanUp),
                                           Scan("rxvt_ctrl_left", "\x1BOd", kScanCtrlLeft),
                                           Scan("rxvt_ctrl_right", "\x1BOc", kScanCtrlRight),
                                           Scan("rxvt_alt_up", "\x1B\x1B[A", kScanAltUp),
                                           Scan("rxvt_alt_f5", "\x1B\x1B[15~", kScanAltF5),
                                           Scan("console_shift_f1", "\x1B[25~", kScanShiftF1),
                                           Scan("console_shift_f2", "\x1B[26~", kScanShiftF2),
                                           Scan("console_shift_f3", "\x1B[28~", kScanShiftF3),
                                           Scan("console_shift_f4", "\x1B[29~", kScanShiftF4),
                                           Scan("console_shift_f5", "\x1B[31~", kScanShiftF5),
                                           Scan("console_shift_f6", "\x1B[32~", kScanShiftF6),
                                           Scan("console_shift_f7", "\x1B[33~", kScanShiftF7),
                                           Scan("console_shift_f8", "\x1B[34~", kScanShiftF8)),
                         KeyCaseName);

// A sequence that names no known key is still taken to its end, or its digits and letters would
// arrive as typing: ESC [ 99 ~ abc loses 5 bytes and keeps abc. An ESC in the middle ends the
// broken sequence, and the arrow behind it survives. The runaway row is dropped, 2 + 40 bytes,
// although more may come, so that an endless sequence can't hold up the input.
INSTANTIATE_TEST_SUITE_P(
    UnknownAndIncomplete, DecodeKeyTest,
    ::testing::Values(
        Ignored("paste_start", "\x1B[200~", 6), Ignored("unknown_tilde", "\x1B[99~", 5),
        Ignored("unknown_then_text", "\x1B[99~abc", 5), Ignored("focus_in", "\x1B[I", 3),
        Ignored("device_reply", "\x1B[?1;2c", 7), Ignored("sgr_mouse", "\x1B[<0;1;1M", 9),
        Ignored("keypad_enter", "\x1BOM", 3), Ignored("unknown_letter_with_mods", "\x1B[1;5X", 6),
        Ignored("console_unknown", "\x1B[[Z", 4), Ignored("intermediate_byte", "\x1B[1 q", 5),
        Ignored("broken_by_esc", "\x1B[1\x1B[A", 3), Ignored("cut_short", "\x1B[1;5", 5),
        Ignored("console_cut_short", "\x1B[[", 3),
        Ignored("runaway", "\x1B[" + std::string(40, '1'), 42, true), More("csi_digit", "\x1B[1"),
        More("csi_semicolon", "\x1B[1;"), More("csi_modifier", "\x1B[1;5"),
        More("csi_tilde_number", "\x1B[15"), More("console_prefix", "\x1B[["),
        More("alt_csi_prefix", "\x1B\x1B["), More("alt_csi_digit", "\x1B\x1B[1")),
    KeyCaseName);

// The fields are code, modifiers and text; the modifiers are again 1 plus bits, with Caps Lock 64
// and Num Lock 128. 65 is Caps Lock alone and turns 'a' into 'A'; 66 adds Shift, and the two
// cancel out. Text that was sent decides the key, as with '!' for Shift-1. After a colon, 2 is a
// repeat and 3 a release, which is dropped whole. Scroll Lock becomes F5 on the press alone, since
// LockKeyFor makes F5 a toggle that repeats would flip again.
INSTANTIATE_TEST_SUITE_P(
    Kitty, DecodeKeyTest,
    ::testing::Values(
        Key("letter", "\x1B[97u", 'a'), Key("text_sent", "\x1B[97;2;65u", 'A'),
        Key("shift_without_text", "\x1B[97;2u", 'A'), Key("caps_lock", "\x1B[97;65u", 'A'),
        Key("shift_and_caps_lock", "\x1B[97;66u", 'a'), Key("alternates", "\x1B[97:65;2u", 'A'),
        Key("digit_with_text", "\x1B[49;2;33u", '!'), Key("e_acute", "\x1B[233u", 0x82),
        Key("enter", "\x1B[13u", kKeyEnter), Key("tab", "\x1B[9u", kKeyTab),
        Scan("shift_tab", "\x1B[9;2u", kScanShiftTab), Key("backspace", "\x1B[127u", kKeyBackspace),
        Key("escape", "\x1B[27u", kKeyEscape), Key("ctrl_a", "\x1B[97;5u", ControlCode('A')),
        Key("ctrl_w", "\x1B[119;5u", ControlCode('W')),
        Key("ctrl_z", "\x1B[122;5u", ControlCode('Z')),
        Key("ctrl_close_bracket", "\x1B[93;5u", ControlCode(']')),
        Key("ctrl_shift_w", "\x1B[119;6u", ControlCode('W')),
        Scan("alt_p", "\x1B[112;3u", kScanAltP), Scan("alt_1", "\x1B[49;3u", kScanAlt1),
        Scan("alt_shift_k", "\x1B[107;4u", kScanAltK),
        Scan("alt_with_num_lock", "\x1B[108;131u", kScanAltL), Key("repeat", "\x1B[97;1:2u", 'a'),
        Key("keypad_1", "\x1B[57400u", '1'), Key("keypad_enter", "\x1B[57414u", kKeyEnter),
        Scan("keypad_up", "\x1B[57419u", kScanUp),
        Scan("keypad_ctrl_pgdn", "\x1B[57422;5u", kScanCtrlPgDn),
        Scan("keypad_delete", "\x1B[57426u", kScanDel), Scan("f3", "\x1B[13~", kScanF3),
        Scan("f1_with_num_lock", "\x1B[1;129P", kScanF1),
        Scan("ctrl_left_with_caps_lock", "\x1B[1;69D", kScanCtrlLeft),
        Scan("shift_f10_with_num_lock", "\x1B[21;130~", kScanShiftF10),
        Ignored("release", "\x1B[97;1:3u", 9), Ignored("release_of_up", "\x1B[1;1:3A", 8),
        Ignored("release_of_f5", "\x1B[15;1:3~", 9), Ignored("left_shift", "\x1B[57441;2u", 10),
        Ignored("caps_lock_key", "\x1B[57358;65u", 11), Ignored("f13", "\x1B[57376u", 8),
        Scan("scroll_lock_key", "\x1B[57359u", kScanF5),
        Scan("scroll_lock_key_with_num_lock", "\x1B[57359;129u", kScanF5),
        Ignored("scroll_lock_key_repeat", "\x1B[57359;1:2u", 12),
        Ignored("scroll_lock_key_release", "\x1B[57359;1:3u", 12),
        Ignored("no_code_page_437_form", "\x1B[8364u", 7), Ignored("ctrl_digit", "\x1B[49;5u", 7),
        Ignored("alt_dot", "\x1B[46;3u", 7), More("unfinished", "\x1B[97;65")),
    KeyCaseName);

// A sequence dropped as a key can still carry a report: the left Shift press is Ignored in the
// suite above but names its key here. The modifiers are the field less 1, so 65 gives 64, and an
// empty or absent field gives 0. Where present is false, that 0 means nothing is known, not that
// no modifier is down.
TEST(DecodeKey, SequencesReportModifiersAndReleases) {
  struct {
    const char* name;
    std::string bytes;
    KeyReport report;
  } const cases[] = {
      {"caps_lock_letter", "\x1B[97;65u", {true, 64, false, 0}},
      {"num_lock_release", "\x1B[1;129:3A", {true, 128, true, 0}},
      {"right_shift_release", "\x1B[57447;2:3u", {true, 1, true, kShiftRight}},
      {"left_shift_press", "\x1B[57441;2u", {true, 1, false, kShiftLeft}},
      {"caps_lock_key_press", "\x1B[57358;65u", {true, 64, false, 0, kCapsLock, true}},
      {"caps_lock_key_repeat", "\x1B[57358;65:2u", {true, 64, false, 0, kCapsLock, false}},
      {"num_lock_key_release", "\x1B[57360;129:3u", {true, 128, true, 0, kNumLock, false}},
      {"plain_arrow", "\x1B[A", {true, 0, false, 0}},
      {"ss3_f1", "\x1BOP", {true, 0, false, 0}},
      {"ctrl_f5", "\x1B[15;5~", {true, 4, false, 0}},
      {"empty_modifier_field", "\x1B[97;;97u", {true, 0, false, 0}},
      {"plain_byte", "a", {false, 0, false, 0}},
      {"alt_letter", "\x1Bq", {false, 0, false, 0}},
      {"focus_in", "\x1B[I", {false, 0, false, 0}},
      {"unknown_tilde", "\x1B[99~", {false, 0, false, 0}},
  };
  for (const auto& c : cases) {
    KeyReport got = DecodeKey(c.bytes, false).report;
    EXPECT_EQ(got.present, c.report.present) << c.name;
    EXPECT_EQ(got.modifiers, c.report.modifiers) << c.name;
    EXPECT_EQ(got.release, c.report.release) << c.name;
    EXPECT_EQ(got.shiftKey, c.report.shiftKey) << c.name;
    EXPECT_EQ(got.lockKey, c.report.lockKey) << c.name;
    // The press flag is compared only beside a lock key. It is false for a repeat as well as for a
    // release, so holding the key down counts once.
    if (c.report.lockKey != 0) {
      EXPECT_EQ(got.press, c.report.press) << c.name;
    }
  }
}

// ParseReply has to leave keys alone: None with length 0 keeps the bytes for DecodeKey. It waits
// only while a reply is still possible, so ESC [ A is turned down at once although more may come.
// A cursor position needs two numbers. ESC [ 1;2 R is also how xterm writes Shift-F3, and here it
// counts as a position.
TEST(ParseReply, TellsTheAnswersFromKeys) {
  using R = ReplyKind;
  struct {
    const char* name;
    std::string bytes;
    bool more;
    ReplyKind kind;
    size_t length;
    unsigned row, column;
  } const cases[] = {
      {"cursor", "\x1B[12;34R", false, R::CursorPosition, 8, 12, 34},
      {"cursor_then_key", "\x1B[1;2Rxyz", false, R::CursorPosition, 6, 1, 2},
      {"kitty_flags", "\x1B[?1u", false, R::KeyboardFlags, 5, 0, 0},
      {"kitty_no_flags", "\x1B[?0u", false, R::KeyboardFlags, 5, 0, 0},
      {"attributes", "\x1B[?62;22c", false, R::DeviceAttributes, 9, 0, 0},
      {"old_attributes", "\x1B[?1;2c", false, R::DeviceAttributes, 7, 0, 0},
      {"half_a_reply", "\x1B[12;3", true, R::NeedMore, 0, 0, 0},
      {"half_a_reply_at_the_end", "\x1B[12;3", false, R::None, 0, 0, 0},
      {"lone_escape", "\x1B", true, R::NeedMore, 0, 0, 0},
      {"letter", "x", true, R::None, 0, 0, 0},
      {"arrow", "\x1B[A", true, R::None, 0, 0, 0},
      {"function_key", "\x1B[15~", true, R::None, 0, 0, 0},
      {"one_number_r", "\x1B[5R", false, R::None, 0, 0, 0},
      {"ss3_f1", "\x1BOP", true, R::None, 0, 0, 0},
      {"alt_letter", "\x1Bu", true, R::None, 0, 0, 0},
  };
  for (const auto& c : cases) {
    TerminalReply got = ParseReply(c.bytes, c.more);
    EXPECT_EQ(got.kind, c.kind) << c.name;
    EXPECT_EQ(got.length, c.length) << c.name;
    if (c.kind == R::CursorPosition) {
      EXPECT_EQ(got.row, c.row) << c.name;
      EXPECT_EQ(got.column, c.column) << c.name;
    }
  }
}

// Feed swallows the prefix, then swallows an 's' or 'c' as Shift or Ctrl, and translates or passes
// on the key after that, which ends the state. Of a, prefix, 5, b the 5 becomes F5 and the b is
// plain again. '0' means F10, and a second prefix cancels the first.
TEST(KeyPrefix, CtrlBracketGivesTheKeysTerminalsKeep) {
  constexpr KeyWord kPrefix = ControlCode(']');
  struct {
    const char* name;
    std::vector<KeyWord> typed;
    std::vector<KeyWord> handed;
  } const cases[] = {
      {"f1", {kPrefix, '1'}, {ExtendedKey(kScanF1)}},
      {"f9", {kPrefix, '9'}, {ExtendedKey(kScanF9)}},
      {"f10", {kPrefix, '0'}, {ExtendedKey(kScanF10)}},
      {"shift_f1", {kPrefix, 's', '1'}, {ExtendedKey(kScanShiftF1)}},
      {"shift_f10", {kPrefix, 'S', '0'}, {ExtendedKey(kScanShiftF10)}},
      {"ctrl_f1", {kPrefix, 'c', '1'}, {ExtendedKey(kScanCtrlF1)}},
      {"ctrl_f10", {kPrefix, 'c', '0'}, {ExtendedKey(kScanCtrlF10)}},
      {"ctrl_pgup", {kPrefix, 'u'}, {ExtendedKey(kScanCtrlPgUp)}},
      {"ctrl_pgdn", {kPrefix, 'd'}, {ExtendedKey(kScanCtrlPgDn)}},
      {"ctrl_home", {kPrefix, 'h'}, {ExtendedKey(kScanCtrlHome)}},
      {"ctrl_left", {kPrefix, '<'}, {ExtendedKey(kScanCtrlLeft)}},
      {"ctrl_right", {kPrefix, '>'}, {ExtendedKey(kScanCtrlRight)}},
      {"caps_lock_on", {kPrefix, 'U'}, {ExtendedKey(kScanCtrlPgUp)}},
      {"twice_is_nothing", {kPrefix, kPrefix}, {}},
      {"twice_then_a_key", {kPrefix, kPrefix, 'a'}, {'a'}},
      {"unknown_letter_passes", {kPrefix, 'x'}, {'x'}},
      {"shift_then_letter_passes", {kPrefix, 's', 'x'}, {'x'}},
      {"extended_key_passes", {kPrefix, ExtendedKey(kScanUp)}, {ExtendedKey(kScanUp)}},
      {"between_keys", {'a', kPrefix, '5', 'b'}, {'a', ExtendedKey(kScanF5), 'b'}},
      {"digits_alone_stay_digits", {'1', 's', '0'}, {'1', 's', '0'}},
  };
  for (const auto& c : cases) {
    // A new object for each row, as a prefix left over from one row would change the first key of
    // the next.
    KeyPrefix prefix;
    std::vector<KeyWord> handed;
    for (KeyWord key : c.typed) {
      // An empty result means the key was held back, so fewer keys may come out than were typed.
      if (auto out = prefix.Feed(key)) handed.push_back(*out);
    }
    EXPECT_EQ(handed, c.handed) << c.name;
  }
}

// Of the keys tried, plain F4 to F7 give a lock key, and Shift or Ctrl with F5 gives none. F4
// stands apart: its toggle is 0, which is not the same as no result, and it has momentary bits
// instead.
TEST(LockKeyFor, FourToSevenAreTheLocks) {
  struct {
    KeyWord key;
    std::optional<uint8_t> toggle;
    uint8_t momentary;
  } const cases[] = {
      {ExtendedKey(kScanF5), kScrollLock, 0},      {ExtendedKey(kScanF6), kNumLock, 0},
      {ExtendedKey(kScanF7), kCapsLock, 0},        {ExtendedKey(kScanF4), 0, 0x03},
      {ExtendedKey(kScanF3), std::nullopt, 0},     {ExtendedKey(kScanShiftF5), std::nullopt, 0},
      {ExtendedKey(kScanCtrlF5), std::nullopt, 0}, {'5', std::nullopt, 0},
  };
  for (const auto& c : cases) {
    std::optional<LockKey> got = LockKeyFor(c.key);
    // Has to stop on a mismatch, since the lines below read both optionals.
    ASSERT_EQ(got.has_value(), c.toggle.has_value()) << std::hex << c.key;
    if (!got) continue;
    EXPECT_EQ(got->toggle, *c.toggle);
    EXPECT_EQ(got->momentary, c.momentary);
  }
}

// Scan codes follow the position of the keys and not the alphabet, so each letter needs its own
// entry.
TEST(DecodeKey, AltLettersFollowTheKeyboardRows) {
  struct {
    char letter;
    uint8_t scan;
  } const letters[] = {
      {'Q', kScanAltQ}, {'W', kScanAltW}, {'E', kScanAltE}, {'R', kScanAltR}, {'T', kScanAltT},
      {'Y', kScanAltY}, {'U', kScanAltU}, {'I', kScanAltI}, {'O', kScanAltO}, {'P', kScanAltP},
      {'A', kScanAltA}, {'S', kScanAltS}, {'D', kScanAltD}, {'F', kScanAltF}, {'G', kScanAltG},
      {'H', kScanAltH}, {'J', kScanAltJ}, {'K', kScanAltK}, {'L', kScanAltL}, {'Z', kScanAltZ},
      {'X', kScanAltX}, {'C', kScanAltC}, {'V', kScanAltV}, {'B', kScanAltB}, {'N', kScanAltN},
      {'M', kScanAltM},
  };
  for (const auto& [letter, scan] : letters) {
    // Both cases must give the same key: 'Q' - 'A' + 'a' is 81 - 65 + 97 = 113, which is 'q'.
    for (char c : {letter, static_cast<char>(letter - 'A' + 'a')}) {
      DecodedKey got = DecodeKey(std::string{'\x1B', c}, false);
      EXPECT_EQ(got.status, S::Key) << c;
      EXPECT_EQ(got.key, ExtendedKey(scan)) << c;
      EXPECT_EQ(got.length, 2u) << c;
    }
  }
}

// The codes are consecutive, so Alt-9 is kScanAlt1 + 8. Alt-0 stays out of the loop, as '0' comes
// before '1' in ASCII but after 9 on the keyboard; the alt_0 row covers it.
TEST(DecodeKey, AltDigitsOneToNineRunUpFrom0x78) {
  for (char digit = '1'; digit <= '9'; ++digit) {
    DecodedKey got = DecodeKey(std::string{'\x1B', digit}, false);
    EXPECT_EQ(got.key, ExtendedKey(static_cast<uint8_t>(kScanAlt1 + digit - '1'))) << digit;
  }
}

// A key split over several reads must not be taken apart: every prefix asks
// for more, and once no more can come it is decided without leaving bytes.
TEST(DecodeKey, PrefixesWaitAndAreDecidedWhenNothingFollows) {
  const std::string sequences[] = {"\x1B[A",    "\x1BOP",     "\x1B[15;5~", "\x1B[[A",
                                   "\x1B[2$",   "\x1B\x1B[A", "\x1Bq",      "╔",
                                   "\x1B[200~", "\x1B[1;13D", "😀"};
  for (const std::string& seq : sequences) {
    // Stops one byte short, because the whole sequence would not ask for more. ESC [ A is tried as
    // ESC and as ESC [.
    for (size_t n = 1; n < seq.size(); ++n) {
      std::string prefix = seq.substr(0, n);
      DecodedKey waiting = DecodeKey(prefix, true);
      EXPECT_EQ(waiting.status, S::NeedMore) << testing::PrintToString(prefix);
      DecodedKey decided = DecodeKey(prefix, false);
      EXPECT_NE(decided.status, S::NeedMore) << testing::PrintToString(prefix);
      // A length of 0 here would keep a caller's loop on the same bytes for ever, and one above n
      // would drop bytes that weren't there. Less than n is allowed: ESC [ gives Escape with
      // length 1 and leaves the '['.
      EXPECT_GE(decided.length, 1u) << testing::PrintToString(prefix);
      EXPECT_LE(decided.length, n) << testing::PrintToString(prefix);
    }
  }
}

// The sequence gives column before row, counted from 1, while the report holds row before column,
// counted from 0: 0;11;3 becomes row 2, column 10. A final 'm' is a release. An empty result
// leaves the bytes to DecodeKey; from ESC [ < on they belong to the mouse, and a report that is
// cut off or lacks a field is dropped whole.
TEST(DecodeMouse, SgrReportsAndWhatIsNotOne) {
  struct {
    std::string_view bytes;
    bool more;
    std::optional<DecodeStatus> status;  // nothing: not a mouse report
    MouseReport report;
    size_t length;
  } const cases[] = {
      {"\x1b[<0;11;3M", false, DecodeStatus::Mouse, {0, 2, 10, false}, 10},
      {"\x1b[<2;1;1m", false, DecodeStatus::Mouse, {2, 0, 0, true}, 9},
      {"\x1b[<32;200;60Mx", false, DecodeStatus::Mouse, {32, 59, 199, false}, 13},
      {"\x1b[<0;11", true, DecodeStatus::NeedMore, {}, 0},
      {"\x1b[<0;11", false, DecodeStatus::Ignored, {}, 7},
      {"\x1b[<0;0;3M", false, DecodeStatus::Ignored, {}, 9},  // columns count from 1
      {"\x1b[<0;3M", false, DecodeStatus::Ignored, {}, 7},
      {"\x1b[A", false, std::nullopt, {}, 0},
      {"\x1b[", true, std::nullopt, {}, 0},  // DecodeKey waits for the rest
  };
  for (const auto& c : cases) {
    const std::optional<DecodedKey> got = DecodeMouse(c.bytes, c.more);
    // The message leaves out the leading ESC, so that a failure prints as text and doesn't steer
    // the terminal it appears on.
    ASSERT_EQ(got.has_value(), c.status.has_value()) << c.bytes.substr(1);
    if (!got) continue;
    EXPECT_EQ(got->status, *c.status) << c.bytes.substr(1);
    EXPECT_EQ(got->length, c.length) << c.bytes.substr(1);
    if (got->status == DecodeStatus::Mouse) {
      EXPECT_EQ(got->mouse, c.report) << c.bytes.substr(1);
    }
  }
}

// What a report says, in the platform's words: the SGR button number's bits
// for motion, the wheel and the buttons past the third (back, forward).
TEST(MouseEventOf, ActionAndButton) {
  // The low two bits name the button, 3 meaning none; 4 and 16 are modifiers, so 2 + 4 + 16 = 22
  // is still Right. 32 marks motion: 35 is 32 + 3, a move with no button down. The bits 64 and 128
  // go before the low ones, or 65 would be Middle instead of Wheel and 129 Middle instead of
  // Other.
  struct {
    MouseReport report;
    MouseAction action;
    MouseButton button;
  } const cases[] = {
      {{0, 0, 0, false}, MouseAction::Press, MouseButton::Left},
      {{1, 0, 0, false}, MouseAction::Press, MouseButton::Middle},
      {{2, 0, 0, false}, MouseAction::Press, MouseButton::Right},
      {{2 + 4 + 16, 0, 0, false}, MouseAction::Press, MouseButton::Right},  // Shift, Ctrl
      {{32, 0, 0, false}, MouseAction::Motion, MouseButton::Left},
      {{35, 0, 0, false}, MouseAction::Motion, MouseButton::None},
      {{0, 0, 0, true}, MouseAction::Release, MouseButton::Left},
      {{64, 0, 0, false}, MouseAction::Press, MouseButton::Wheel},
      {{65, 0, 0, false}, MouseAction::Press, MouseButton::Wheel},
      {{128, 0, 0, false}, MouseAction::Press, MouseButton::Other},  // back
      {{129, 0, 0, false}, MouseAction::Press, MouseButton::Other},  // forward
      {{160, 0, 0, false}, MouseAction::Motion, MouseButton::Other},
      {{128, 0, 0, true}, MouseAction::Release, MouseButton::Other},
  };
  for (const auto& c : cases) {
    const MouseEvent event = MouseEventOf(c.report);
    EXPECT_EQ(event.action, c.action) << c.report.button;
    EXPECT_EQ(event.button, c.button) << c.report.button;
    // The cell stays empty although the report has a row and a column. As 0, 0 is a real place,
    // the two can't be confused.
    EXPECT_EQ(event.cell, std::nullopt);
  }
}

}  // namespace
}  // namespace mojikit
