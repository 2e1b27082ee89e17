#include "platform/terminal_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mojikit {
namespace {

using S = DecodeStatus;

struct KeyCase {
  const char* name;
  std::string bytes;
  bool more;
  DecodeStatus status;
  KeyWord key;
  size_t length;
};

std::ostream& operator<<(std::ostream& os, const KeyCase& c) { return os << c.name; }

KeyCase Key(const char* name, std::string bytes, KeyWord key, size_t length = 0) {
  size_t n = length == 0 ? bytes.size() : length;
  return {name, std::move(bytes), false, S::Key, key, n};
}
KeyCase Ignored(const char* name, std::string bytes, size_t length, bool more = false) {
  return {name, std::move(bytes), more, S::Ignored, 0, length};
}
KeyCase More(const char* name, std::string bytes) {
  return {name, std::move(bytes), true, S::NeedMore, 0, 0};
}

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

INSTANTIATE_TEST_SUITE_P(
    PlainBytes, DecodeKeyTest,
    ::testing::Values(Key("letter", "a", 'a'), Key("first_of_two", "ab", 'a', 1),
                      Key("enter", "\r", 13), Key("tab", "\t", 9), Key("ctrl_w", "\x17", 0x17),
                      Key("del_is_backspace", "\x7F", 8), Key("ctrl_h", "\x08", 8),
                      Key("zero_is_ctrl_at", std::string(1, '\0'), 0x0300),
                      More("nothing_yet", "")));

INSTANTIATE_TEST_SUITE_P(
    Utf8, DecodeKeyTest,
    ::testing::Values(Key("e_acute", "é", 0x82), Key("frame_corner", "╔", 0xC9),
                      Key("full_block", "█", 0xDB), Key("no_break_space", "\xC2\xA0", 0xFF),
                      Key("two_keys", "éa", 0x82, 2), Ignored("euro_has_no_byte", "€", 3),
                      Ignored("smiley_picture", "☺", 3), Ignored("emoji", "😀", 4),
                      Ignored("stray_continuation", "\x80", 1), Ignored("overlong", "\xC0\x80", 1),
                      Ignored("overlong_three", "\xE0\x80\x80", 3),
                      Ignored("surrogate", "\xED\xA0\x80", 3),
                      Ignored("broken_off", std::string("\xC3") + "A", 1),
                      Ignored("cut_short", "\xE2\x95", 2), More("waits_for_rest", "\xE2\x95")));

INSTANTIATE_TEST_SUITE_P(
    EscapeAndAlt, DecodeKeyTest,
    ::testing::Values(Key("lone_esc", "\x1B", 27), More("esc_may_start_more", "\x1B"),
                      Key("alt_q", "\x1Bq", 0x1000), Key("alt_shift_q", "\x1BQ", 0x1000),
                      Key("alt_p", "\x1Bp", 0x1900), Key("alt_m", "\x1Bm", 0x3200),
                      Key("alt_1", AltDigit('1'), 0x7800), Key("alt_9", AltDigit('9'), 0x8000),
                      Key("alt_0", AltDigit('0'), 0x8100),
                      Key("esc_then_o_is_alt_o", "\x1BO", 0x1800),
                      Key("esc_then_bracket", "\x1B[", 27, 1), More("csi_start", "\x1B["),
                      More("ss3_start", "\x1BO"), Key("esc_then_minus", "\x1B-", 27, 1),
                      Key("esc_then_del", "\x1B\x7F", 27, 1), Key("two_escs", "\x1B\x1B", 27, 1),
                      More("two_escs_may_be_alt_key", "\x1B\x1B")));

INSTANTIATE_TEST_SUITE_P(
    CursorKeys, DecodeKeyTest,
    ::testing::Values(Key("up", "\x1B[A", 0x4800), Key("down", "\x1B[B", 0x5000),
                      Key("right", "\x1B[C", 0x4D00), Key("left", "\x1B[D", 0x4B00),
                      Key("home", "\x1B[H", 0x4700), Key("end", "\x1B[F", 0x4F00),
                      Key("ss3_up", "\x1BOA", 0x4800), Key("ss3_left", "\x1BOD", 0x4B00),
                      Key("ss3_home", "\x1BOH", 0x4700), Key("ss3_end", "\x1BOF", 0x4F00),
                      Key("vt_home", "\x1B[1~", 0x4700), Key("ins", "\x1B[2~", 0x5200),
                      Key("del", "\x1B[3~", 0x5300), Key("vt_end", "\x1B[4~", 0x4F00),
                      Key("pgup", "\x1B[5~", 0x4900), Key("pgdn", "\x1B[6~", 0x5100),
                      Key("rxvt_home", "\x1B[7~", 0x4700), Key("rxvt_end", "\x1B[8~", 0x4F00),
                      Key("up_then_letter", "\x1B[Ax", 0x4800, 3)));

INSTANTIATE_TEST_SUITE_P(
    FunctionKeys, DecodeKeyTest,
    ::testing::Values(Key("ss3_f1", "\x1BOP", 0x3B00), Key("ss3_f2", "\x1BOQ", 0x3C00),
                      Key("ss3_f3", "\x1BOR", 0x3D00), Key("ss3_f4", "\x1BOS", 0x3E00),
                      Key("vt_f1", "\x1B[11~", 0x3B00), Key("vt_f5", "\x1B[15~", 0x3F00),
                      Key("f6", "\x1B[17~", 0x4000), Key("f8", "\x1B[19~", 0x4200),
                      Key("f9", "\x1B[20~", 0x4300), Key("f10", "\x1B[21~", 0x4400),
                      Key("f11", "\x1B[23~", 0x8500), Key("f12", "\x1B[24~", 0x8600),
                      Key("console_f1", "\x1B[[A", 0x3B00), Key("console_f2", "\x1B[[B", 0x3C00),
                      Key("console_f5", "\x1B[[E", 0x3F00)));

INSTANTIATE_TEST_SUITE_P(
    Modifiers, DecodeKeyTest,
    ::testing::Values(
        Key("ctrl_left", "\x1B[1;5D", 0x7300), Key("ctrl_right", "\x1B[1;5C", 0x7400),
        Key("ctrl_home", "\x1B[1;5H", 0x7700), Key("ctrl_end", "\x1B[1;5F", 0x7500),
        Key("ctrl_up", "\x1B[1;5A", 0x8D00), Key("ctrl_down", "\x1B[1;5B", 0x9100),
        Key("ctrl_pgup", "\x1B[5;5~", 0x8400), Key("ctrl_pgdn", "\x1B[6;5~", 0x7600),
        Key("ctrl_ins", "\x1B[2;5~", 0x9200), Key("ctrl_del", "\x1B[3;5~", 0x9300),
        Key("shift_up_is_up", "\x1B[1;2A", 0x4800), Key("alt_up", "\x1B[1;3A", 0x9800),
        Key("ctrl_alt_up_takes_alt", "\x1B[1;7A", 0x9800), Key("shift_f1", "\x1B[1;2P", 0x5400),
        Key("shift_f5", "\x1B[15;2~", 0x5800), Key("shift_f10", "\x1B[21;2~", 0x5D00),
        Key("ctrl_f1", "\x1B[1;5P", 0x5E00), Key("ctrl_f8", "\x1B[19;5~", 0x6500),
        Key("ctrl_f9", "\x1B[20;5~", 0x6600), Key("ctrl_f10", "\x1B[21;5~", 0x6700),
        Key("ctrl_shift_f10_takes_ctrl", "\x1B[21;6~", 0x6700), Key("alt_f1", "\x1B[1;3P", 0x6800),
        Key("alt_f10", "\x1B[21;3~", 0x7100), Key("shift_f11", "\x1B[23;2~", 0x8700),
        Key("shift_f12", "\x1B[24;2~", 0x8800), Key("ctrl_f11", "\x1B[23;5~", 0x8900),
        Key("ctrl_f12", "\x1B[24;5~", 0x8A00), Key("alt_f11", "\x1B[23;3~", 0x8B00),
        Key("alt_f12", "\x1B[24;3~", 0x8C00), Key("meta_bit_dropped", "\x1B[1;13D", 0x7300),
        Key("old_xterm_ctrl_f1", "\x1BO5P", 0x5E00)));

INSTANTIATE_TEST_SUITE_P(
    RxvtAndConsole, DecodeKeyTest,
    ::testing::Values(
        Key("rxvt_shift_ins", "\x1B[2$", 0x5200), Key("rxvt_shift_f3", "\x1B[13$", 0x5600),
        Key("rxvt_ctrl_f1", "\x1B[11^", 0x5E00), Key("rxvt_ctrl_pgdn", "\x1B[6^", 0x7600),
        Key("rxvt_ctrl_home", "\x1B[7^", 0x7700), Key("rxvt_shift_up", "\x1B[a", 0x4800),
        Key("rxvt_ctrl_left", "\x1BOd", 0x7300), Key("rxvt_ctrl_right", "\x1BOc", 0x7400),
        Key("rxvt_alt_up", "\x1B\x1B[A", 0x9800), Key("rxvt_alt_f5", "\x1B\x1B[15~", 0x6C00),
        Key("console_shift_f1", "\x1B[25~", 0x5400), Key("console_shift_f2", "\x1B[26~", 0x5500),
        Key("console_shift_f3", "\x1B[28~", 0x5600), Key("console_shift_f4", "\x1B[29~", 0x5700),
        Key("console_shift_f5", "\x1B[31~", 0x5800), Key("console_shift_f6", "\x1B[32~", 0x5900),
        Key("console_shift_f7", "\x1B[33~", 0x5A00), Key("console_shift_f8", "\x1B[34~", 0x5B00)));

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
        More("alt_csi_prefix", "\x1B\x1B["), More("alt_csi_digit", "\x1B\x1B[1")));

INSTANTIATE_TEST_SUITE_P(
    Kitty, DecodeKeyTest,
    ::testing::Values(
        Key("letter", "\x1B[97u", 'a'), Key("text_sent", "\x1B[97;2;65u", 'A'),
        Key("shift_without_text", "\x1B[97;2u", 'A'), Key("caps_lock", "\x1B[97;65u", 'A'),
        Key("shift_and_caps_lock", "\x1B[97;66u", 'a'), Key("alternates", "\x1B[97:65;2u", 'A'),
        Key("digit_with_text", "\x1B[49;2;33u", '!'), Key("e_acute", "\x1B[233u", 0x82),
        Key("enter", "\x1B[13u", 13), Key("tab", "\x1B[9u", 9),
        Key("shift_tab", "\x1B[9;2u", 0x0F00), Key("backspace", "\x1B[127u", 8),
        Key("escape", "\x1B[27u", 27), Key("ctrl_a", "\x1B[97;5u", 1),
        Key("ctrl_w", "\x1B[119;5u", 0x17), Key("ctrl_z", "\x1B[122;5u", 26),
        Key("ctrl_close_bracket", "\x1B[93;5u", 0x1D), Key("ctrl_shift_w", "\x1B[119;6u", 0x17),
        Key("alt_p", "\x1B[112;3u", 0x1900), Key("alt_1", "\x1B[49;3u", 0x7800),
        Key("alt_shift_k", "\x1B[107;4u", 0x2500),
        Key("alt_with_num_lock", "\x1B[108;131u", 0x2600), Key("repeat", "\x1B[97;1:2u", 'a'),
        Key("keypad_1", "\x1B[57400u", '1'), Key("keypad_enter", "\x1B[57414u", 13),
        Key("keypad_up", "\x1B[57419u", 0x4800), Key("keypad_ctrl_pgdn", "\x1B[57422;5u", 0x7600),
        Key("keypad_delete", "\x1B[57426u", 0x5300), Key("f3", "\x1B[13~", 0x3D00),
        Key("f1_with_num_lock", "\x1B[1;129P", 0x3B00),
        Key("ctrl_left_with_caps_lock", "\x1B[1;69D", 0x7300),
        Key("shift_f10_with_num_lock", "\x1B[21;130~", 0x5D00),
        Ignored("release", "\x1B[97;1:3u", 9), Ignored("release_of_up", "\x1B[1;1:3A", 8),
        Ignored("release_of_f5", "\x1B[15;1:3~", 9), Ignored("left_shift", "\x1B[57441;2u", 10),
        Ignored("caps_lock_key", "\x1B[57358;65u", 11), Ignored("f13", "\x1B[57376u", 8),
        Ignored("no_code_page_437_form", "\x1B[8364u", 7), Ignored("ctrl_digit", "\x1B[49;5u", 7),
        Ignored("alt_dot", "\x1B[46;3u", 7), More("unfinished", "\x1B[97;65")));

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
  }
}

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

TEST(KeyPrefix, CtrlBracketGivesTheKeysTerminalsKeep) {
  constexpr KeyWord kPrefix = 0x1D;
  struct {
    const char* name;
    std::vector<KeyWord> typed;
    std::vector<KeyWord> handed;
  } const cases[] = {
      {"f1", {kPrefix, '1'}, {0x3B00}},
      {"f9", {kPrefix, '9'}, {0x4300}},
      {"f10", {kPrefix, '0'}, {0x4400}},
      {"shift_f1", {kPrefix, 's', '1'}, {0x5400}},
      {"shift_f10", {kPrefix, 'S', '0'}, {0x5D00}},
      {"ctrl_f1", {kPrefix, 'c', '1'}, {0x5E00}},
      {"ctrl_f10", {kPrefix, 'c', '0'}, {0x6700}},
      {"ctrl_pgup", {kPrefix, 'u'}, {0x8400}},
      {"ctrl_pgdn", {kPrefix, 'd'}, {0x7600}},
      {"ctrl_home", {kPrefix, 'h'}, {0x7700}},
      {"ctrl_left", {kPrefix, '<'}, {0x7300}},
      {"ctrl_right", {kPrefix, '>'}, {0x7400}},
      {"caps_lock_on", {kPrefix, 'U'}, {0x8400}},
      {"twice_is_nothing", {kPrefix, kPrefix}, {}},
      {"twice_then_a_key", {kPrefix, kPrefix, 'a'}, {'a'}},
      {"unknown_letter_passes", {kPrefix, 'x'}, {'x'}},
      {"shift_then_letter_passes", {kPrefix, 's', 'x'}, {'x'}},
      {"extended_key_passes", {kPrefix, 0x4800}, {0x4800}},
      {"between_keys", {'a', kPrefix, '5', 'b'}, {'a', 0x3F00, 'b'}},
      {"digits_alone_stay_digits", {'1', 's', '0'}, {'1', 's', '0'}},
  };
  for (const auto& c : cases) {
    KeyPrefix prefix;
    std::vector<KeyWord> handed;
    for (KeyWord key : c.typed) {
      if (auto out = prefix.Feed(key)) handed.push_back(*out);
    }
    EXPECT_EQ(handed, c.handed) << c.name;
  }
}

TEST(LockKeyFor, FourToSevenAreTheLocks) {
  struct {
    KeyWord key;
    std::optional<uint8_t> toggle;
    uint8_t momentary;
  } const cases[] = {
      {0x3F00, kScrollLock, 0},   // F5
      {0x4000, kNumLock, 0},      // F6
      {0x4100, kCapsLock, 0},     // F7
      {0x3E00, 0, 0x03},          // F4
      {0x3D00, std::nullopt, 0},  // F3
      {0x5800, std::nullopt, 0},  // Shift-F5
      {0x6200, std::nullopt, 0},  // Ctrl-F5
      {'5', std::nullopt, 0},
  };
  for (const auto& c : cases) {
    std::optional<LockKey> got = LockKeyFor(c.key);
    ASSERT_EQ(got.has_value(), c.toggle.has_value()) << std::hex << c.key;
    if (!got) continue;
    EXPECT_EQ(got->toggle, *c.toggle);
    EXPECT_EQ(got->momentary, c.momentary);
  }
}

TEST(DecodeKey, AltLettersFollowTheKeyboardRows) {
  struct {
    char letter;
    uint8_t scan;
  } const letters[] = {
      {'Q', 0x10}, {'W', 0x11}, {'E', 0x12}, {'R', 0x13}, {'T', 0x14}, {'Y', 0x15}, {'U', 0x16},
      {'I', 0x17}, {'O', 0x18}, {'P', 0x19}, {'A', 0x1E}, {'S', 0x1F}, {'D', 0x20}, {'F', 0x21},
      {'G', 0x22}, {'H', 0x23}, {'J', 0x24}, {'K', 0x25}, {'L', 0x26}, {'Z', 0x2C}, {'X', 0x2D},
      {'C', 0x2E}, {'V', 0x2F}, {'B', 0x30}, {'N', 0x31}, {'M', 0x32},
  };
  for (const auto& [letter, scan] : letters) {
    for (char c : {letter, static_cast<char>(letter - 'A' + 'a')}) {
      DecodedKey got = DecodeKey(std::string{'\x1B', c}, false);
      EXPECT_EQ(got.status, S::Key) << c;
      EXPECT_EQ(got.key, scan << 8) << c;
      EXPECT_EQ(got.length, 2u) << c;
    }
  }
}

TEST(DecodeKey, AltDigitsOneToNineRunUpFrom0x78) {
  for (char digit = '1'; digit <= '9'; ++digit) {
    DecodedKey got = DecodeKey(std::string{'\x1B', digit}, false);
    EXPECT_EQ(got.key, (0x78 + digit - '1') << 8) << digit;
  }
}

// A key split over several reads must not be taken apart: every prefix asks
// for more, and once no more can come it is decided without leaving bytes.
TEST(DecodeKey, PrefixesWaitAndAreDecidedWhenNothingFollows) {
  const std::string sequences[] = {"\x1B[A",    "\x1BOP",     "\x1B[15;5~", "\x1B[[A",
                                   "\x1B[2$",   "\x1B\x1B[A", "\x1Bq",      "╔",
                                   "\x1B[200~", "\x1B[1;13D", "😀"};
  for (const std::string& seq : sequences) {
    for (size_t n = 1; n < seq.size(); ++n) {
      std::string prefix = seq.substr(0, n);
      DecodedKey waiting = DecodeKey(prefix, true);
      EXPECT_EQ(waiting.status, S::NeedMore) << testing::PrintToString(prefix);
      DecodedKey decided = DecodeKey(prefix, false);
      EXPECT_NE(decided.status, S::NeedMore) << testing::PrintToString(prefix);
      EXPECT_GE(decided.length, 1u) << testing::PrintToString(prefix);
      EXPECT_LE(decided.length, n) << testing::PrintToString(prefix);
    }
  }
}

}  // namespace
}  // namespace mojikit
