#include "platform/terminal/terminal_keys.h"

#include <array>
#include <cstdint>
#include <optional>

#include "platform/terminal/cp437.h"

namespace mojikit {
namespace {

constexpr char kEsc = kKeyEscape;
// A sequence that runs longer than this without its final byte is dropped.
constexpr size_t kMaxSequence = 32;

// Modifier bits as terminals count them: the m in ESC [ 1 ; m A is 1 + bits.
constexpr unsigned kModShift = 1;
constexpr unsigned kModAlt = 2;
constexpr unsigned kModCtrl = 4;

// One key without a character: its BIOS scan codes and what terminals send for it.
struct NamedKey {
  uint8_t plain, shift, ctrl, alt;
  char letter;         // ESC [ letter and ESC O letter, modified as ESC [ 1 ; m letter
  char consoleLetter;  // ESC [ [ letter (Linux console)
  uint8_t tilde;       // ESC [ n ~, modified as ESC [ n ; m ~ (rxvt: n $ Shift, n ^ Ctrl)
  uint8_t tildeAlt;    // a second n for the same key
  uint8_t shiftTilde;  // ESC [ n ~ that the Linux console sends with Shift
};

constexpr NamedKey kNamedKeys[] = {
    // plain, Shift, Ctrl, Alt; letter, console letter, ~, second ~, Shift ~
    {kScanF1, kScanShiftF1, kScanCtrlF1, kScanAltF1, 'P', 'A', 11, 0, 25},
    {kScanF2, kScanShiftF2, kScanCtrlF2, kScanAltF2, 'Q', 'B', 12, 0, 26},
    {kScanF3, kScanShiftF3, kScanCtrlF3, kScanAltF3, 'R', 'C', 13, 0, 28},
    {kScanF4, kScanShiftF4, kScanCtrlF4, kScanAltF4, 'S', 'D', 14, 0, 29},
    {kScanF5, kScanShiftF5, kScanCtrlF5, kScanAltF5, 0, 'E', 15, 0, 31},
    {kScanF6, kScanShiftF6, kScanCtrlF6, kScanAltF6, 0, 0, 17, 0, 32},
    {kScanF7, kScanShiftF7, kScanCtrlF7, kScanAltF7, 0, 0, 18, 0, 33},
    {kScanF8, kScanShiftF8, kScanCtrlF8, kScanAltF8, 0, 0, 19, 0, 34},
    {kScanF9, kScanShiftF9, kScanCtrlF9, kScanAltF9, 0, 0, 20, 0, 0},
    {kScanF10, kScanShiftF10, kScanCtrlF10, kScanAltF10, 0, 0, 21, 0, 0},
    {kScanF11, kScanShiftF11, kScanCtrlF11, kScanAltF11, 0, 0, 23, 0, 0},
    {kScanF12, kScanShiftF12, kScanCtrlF12, kScanAltF12, 0, 0, 24, 0, 0},
    {kScanHome, kScanHome, kScanCtrlHome, kScanAltHome, 'H', 0, 1, 7, 0},
    {kScanUp, kScanUp, kScanCtrlUp, kScanAltUp, 'A', 0, 0, 0, 0},
    {kScanPgUp, kScanPgUp, kScanCtrlPgUp, kScanAltPgUp, 0, 0, 5, 0, 0},
    {kScanLeft, kScanLeft, kScanCtrlLeft, kScanAltLeft, 'D', 0, 0, 0, 0},
    {kScanRight, kScanRight, kScanCtrlRight, kScanAltRight, 'C', 0, 0, 0, 0},
    {kScanEnd, kScanEnd, kScanCtrlEnd, kScanAltEnd, 'F', 0, 4, 8, 0},
    {kScanDown, kScanDown, kScanCtrlDown, kScanAltDown, 'B', 0, 0, 0, 0},
    {kScanPgDn, kScanPgDn, kScanCtrlPgDn, kScanAltPgDn, 0, 0, 6, 0, 0},
    {kScanIns, kScanIns, kScanCtrlIns, kScanAltIns, 0, 0, 2, 0, 0},
    {kScanDel, kScanDel, kScanCtrlDel, kScanAltDel, 0, 0, 3, 0, 0},
};

// Alt-letter scan codes run along the rows of the PC keyboard.
constexpr std::string_view kLetterRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
constexpr uint8_t kLetterRowScan[] = {kScanAltQ, kScanAltA, kScanAltZ};
// Ctrl-@ (a zero byte) is an extended key on the PC, never the null key.
constexpr KeyWord kCtrlAt = ExtendedKey(kScanCtrlAt);

constexpr DecodedKey Found(KeyWord key, size_t length) { return {DecodeStatus::Key, key, length}; }
constexpr DecodedKey Skip(size_t length) { return {DecodeStatus::Ignored, 0, length}; }
constexpr DecodedKey NeedMore() { return {DecodeStatus::NeedMore, 0, 0}; }
constexpr DecodedKey LoneEscape() { return Found(kEsc, 1); }

uint8_t ScanFor(const NamedKey& key, unsigned mods) {
  if (mods & kModAlt) return key.alt;
  if (mods & kModCtrl) return key.ctrl;
  if (mods & kModShift) return key.shift;
  return key.plain;
}

const NamedKey* FindByLetter(char letter) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.letter != 0 && key.letter == letter) return &key;
  }
  return nullptr;
}

const NamedKey* FindByConsoleLetter(char letter) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.consoleLetter != 0 && key.consoleLetter == letter) return &key;
  }
  return nullptr;
}

// The key of ESC [ n ~; `shifted` tells that n is one of the console's Shift forms.
const NamedKey* FindByTilde(unsigned n, bool& shifted) {
  if (n == 0) return nullptr;
  for (const NamedKey& key : kNamedKeys) {
    if (key.tilde == n || key.tildeAlt == n) return &key;
  }
  for (const NamedKey& key : kNamedKeys) {
    if (key.shiftTilde == n) {
      shifted = true;
      return &key;
    }
  }
  return nullptr;
}

std::optional<uint8_t> AltScan(char c) {
  if (c >= '1' && c <= '9') return static_cast<uint8_t>(kScanAlt1 + (c - '1'));
  if (c == '0') return kScanAlt0;
  char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  for (size_t row = 0; row < std::size(kLetterRows); ++row) {
    size_t at = kLetterRows[row].find(upper);
    if (at != std::string_view::npos) return static_cast<uint8_t>(kLetterRowScan[row] + at);
  }
  return std::nullopt;
}

// The numbers of a parameter string such as "1;5" or "97:65;2:3"; nothing if
// it holds other bytes. Each field keeps its first numbers split by colons.
struct Param {
  std::array<unsigned, 3> part{};
  size_t parts = 0;  // 0: the field was empty
};

struct Params {
  std::array<Param, 4> field{};
  size_t count = 0;
  unsigned Value(size_t i) const { return i < count ? field[i].part[0] : 0; }
};

std::optional<Params> ParseParams(std::string_view text) {
  Params params;
  if (text.empty()) return params;
  params.count = 1;
  bool capped = false;  // a field with more parts than kept: the rest is not read
  for (char c : text) {
    Param& field = params.field[params.count - 1];
    if (c == ';') {
      if (params.count == params.field.size()) return std::nullopt;
      ++params.count;
      capped = false;
    } else if (c == ':') {
      if (field.parts == 0) field.parts = 1;
      if (field.parts == field.part.size()) {
        capped = true;
      } else {
        ++field.parts;
      }
    } else if (c >= '0' && c <= '9') {
      if (capped) continue;
      if (field.parts == 0) field.parts = 1;
      unsigned& v = field.part[field.parts - 1];
      if (v < 1000000) v = v * 10 + static_cast<unsigned>(c - '0');
    } else {
      return std::nullopt;
    }
  }
  return params;
}

unsigned ModifierBits(unsigned m) { return m >= 1 ? (m - 1) & 7 : 0; }

// Which named key (and which extra modifiers) a complete sequence stands for.
const NamedKey* Interpret(bool ss3, const Params& p, char final, unsigned& mods) {
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    if (ss3 || p.count == 0) return nullptr;
    bool shifted = false;
    const NamedKey* key = FindByTilde(p.Value(0), shifted);
    if (shifted) mods |= kModShift;
    if (final == '~' && p.count >= 2) mods |= ModifierBits(p.Value(1));
    if (final == '$') mods |= kModShift;
    if (final == '^') mods |= kModCtrl;
    if (final == '@') mods |= kModCtrl | kModShift;
    return key;
  }
  if (final >= 'a' && final <= 'd') {  // rxvt: ESC [ a Shift-Up, ESC O a Ctrl-Up
    if (p.count != 0) return nullptr;
    mods |= ss3 ? kModCtrl : kModShift;
    return FindByLetter(static_cast<char>(final - 'a' + 'A'));
  }
  if (p.count >= 2) mods |= ModifierBits(p.Value(1));
  if (ss3 && p.count == 1) mods |= ModifierBits(p.Value(0));
  return FindByLetter(final);
}

// The modifier field of a sequence: its value (1 + modifier bits) and the
// kitty event type (1 press, 2 repeat, 3 release).
struct ModifierField {
  unsigned value = 1;
  unsigned event = 1;
};

ModifierField FieldOf(const Param& field) {
  return {field.part[0], field.parts >= 2 ? field.part[1] : 1u};
}

ModifierField ModifiersOf(bool ss3, const Params& p) {
  if (p.count >= 2) return FieldOf(p.field[1]);
  if (ss3 && p.count == 1) return {p.Value(0), 1};
  return {};
}

KeyReport ReportOf(const ModifierField& field) {
  constexpr unsigned kPress = 1;
  constexpr unsigned kRelease = 3;
  KeyReport report;
  report.present = true;
  report.modifiers = field.value >= 1 ? field.value - 1 : 0;
  report.release = field.event == kRelease;
  report.press = field.event == kPress;
  return report;
}

// Kitty key codes outside Unicode's characters.
constexpr unsigned kKittyEscape = kKeyEscape;
constexpr unsigned kKittyEnter = kKeyEnter;
constexpr unsigned kKittyTab = kKeyTab;
constexpr unsigned kKittyBackspace = 127;
constexpr unsigned kKittyLeftShift = 57441;
constexpr unsigned kKittyRightShift = 57447;
constexpr unsigned kKittyCapsLock = 57358;
constexpr unsigned kKittyScrollLock = 57359;
constexpr unsigned kKittyNumLock = 57360;
constexpr unsigned kKittyKeypadFirst = 57399;  // KP_0, then the rest of the keypad
constexpr unsigned kPrivateUseFirst = 0xE000;
constexpr unsigned kPrivateUseLast = 0xF8FF;
constexpr unsigned kKittyCapsLockBit = 64;

// The keypad from KP_0 to KP_DELETE: first the keys with a character, then named keys.
constexpr std::string_view kKeypadCharacters = "0123456789./*-+\r=,";
constexpr uint8_t kKeypadScans[] = {kScanLeft, kScanRight, kScanUp,  kScanDown, kScanPgUp,
                                    kScanPgDn, kScanHome,  kScanEnd, kScanIns,  kScanDel};
constexpr size_t kKeypadKeys = kKeypadCharacters.size() + std::size(kKeypadScans);

const NamedKey* FindByScan(uint8_t plain) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.plain == plain) return &key;
  }
  return nullptr;
}

std::optional<KeyWord> KeypadKey(unsigned code, unsigned mods) {
  const size_t at = code - kKittyKeypadFirst;
  if (at < kKeypadCharacters.size()) return static_cast<KeyWord>(kKeypadCharacters[at]);
  const NamedKey* key = FindByScan(kKeypadScans[at - kKeypadCharacters.size()]);
  return ExtendedKey(ScanFor(*key, mods & 7));
}

// Ctrl with a key of the main block, as the PC gives it.
std::optional<KeyWord> CtrlKey(unsigned code) {
  if (code >= 'a' && code <= 'z') return ControlCode(static_cast<char>(code - 'a' + 'A'));
  switch (code) {
    case '[':
    case '\\':
    case ']':
      return ControlCode(static_cast<char>(code));
    case '6':
      return ControlCode('^');
    case '-':
      return ControlCode('_');
    case '2':
    case ' ':
      return kCtrlAt;
    default:
      return std::nullopt;
  }
}

// A text key: the text the terminal sent with it, else the key itself.
std::optional<KeyWord> TextKey(unsigned code, unsigned mods, unsigned text) {
  char32_t cp = text != 0 ? text : code;
  bool shifted = (mods & kModShift) != 0;
  bool caps = (mods & kKittyCapsLockBit) != 0;
  if (text == 0 && cp >= 'a' && cp <= 'z' && shifted != caps) cp -= 'a' - 'A';
  if (cp == 0) return std::nullopt;
  if (cp < 0x80) return static_cast<KeyWord>(cp);
  std::optional<uint8_t> byte = Cp437HighByte(cp);
  if (!byte) return std::nullopt;
  return *byte;
}

std::optional<KeyWord> KittyKeyWord(unsigned code, unsigned mods, unsigned text) {
  if (code >= kKittyKeypadFirst && code < kKittyKeypadFirst + kKeypadKeys) {
    return KeypadKey(code, mods);
  }
  if (code >= kPrivateUseFirst && code <= kPrivateUseLast) return std::nullopt;
  switch (code) {
    case kKittyEscape:
    case kKittyEnter:
      return static_cast<KeyWord>(code);
    case kKittyTab:
      return (mods & kModShift) ? ExtendedKey(kScanShiftTab) : KeyWord{kKeyTab};
    case kKittyBackspace:
      return KeyWord{kKeyBackspace};
    default:
      break;
  }
  if (mods & kModAlt) {
    std::optional<uint8_t> scan = code < 0x80 ? AltScan(static_cast<char>(code)) : std::nullopt;
    if (!scan) return std::nullopt;
    return ExtendedKey(*scan);
  }
  if (mods & kModCtrl) return CtrlKey(code);
  return TextKey(code, mods, text);
}

// CSI code[:alternates] ; modifiers[:event] ; text u
DecodedKey DecodeKittyKey(const Params& p, size_t length) {
  const ModifierField field = p.count >= 2 ? FieldOf(p.field[1]) : ModifierField{};
  KeyReport report = ReportOf(field);
  unsigned code = p.Value(0);
  if (code == kKittyLeftShift) report.shiftKey = kShiftLeft;
  if (code == kKittyRightShift) report.shiftKey = kShiftRight;
  if (code == kKittyCapsLock) report.lockKey = kCapsLock;
  if (code == kKittyNumLock) report.lockKey = kNumLock;
  unsigned text = p.count >= 3 ? p.field[2].part[0] : 0;
  std::optional<KeyWord> key = KittyKeyWord(code, report.modifiers, text);
  // The real Scroll Lock key does what F5 does, once a press as on the PC:
  // a key held down toggles the lock once, not with every repeat.
  constexpr unsigned kPress = 1;
  if (code == kKittyScrollLock) {
    key = field.event == kPress ? std::optional<KeyWord>(ExtendedKey(kScanF5)) : std::nullopt;
  }
  DecodedKey decoded = (key && !report.release) ? Found(*key, length) : Skip(length);
  decoded.report = report;
  return decoded;
}

bool IsParamByte(char c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediateByte(char c) { return c >= 0x20 && c <= 0x2F && c != '$'; }
bool IsFinalByte(char c) { return (c >= 0x40 && c <= 0x7E) || c == '$'; }

DecodedKey DecodeConsoleFunctionKey(std::string_view seq, bool more, unsigned mods) {
  if (seq.size() < 4) return more ? NeedMore() : Skip(seq.size());
  const NamedKey* key = FindByConsoleLetter(seq[3]);
  if (key == nullptr) return Skip(4);
  return Found(ExtendedKey(ScanFor(*key, mods)), 4);
}

// `seq` starts with ESC [ or ESC O and at least one byte more.
DecodedKey DecodeSequence(std::string_view seq, bool more, unsigned mods) {
  bool ss3 = seq[1] == 'O';
  if (!ss3 && seq[2] == '[') return DecodeConsoleFunctionKey(seq, more, mods);
  size_t i = 2;
  while (i < seq.size() && IsParamByte(seq[i])) ++i;
  size_t paramsEnd = i;
  while (i < seq.size() && IsIntermediateByte(seq[i])) ++i;
  if (i == seq.size()) return (more && i < kMaxSequence) ? NeedMore() : Skip(i);
  if (!IsFinalByte(seq[i])) return Skip(i);  // broken off: the stray byte starts anew
  size_t length = i + 1;
  std::optional<Params> params = ParseParams(seq.substr(2, paramsEnd - 2));
  if (!params || paramsEnd != i) return Skip(length);
  if (!ss3 && seq[i] == 'u') return DecodeKittyKey(*params, length);
  const NamedKey* key = Interpret(ss3, *params, seq[i], mods);
  if (key == nullptr) return Skip(length);
  KeyReport report = ReportOf(ModifiersOf(ss3, *params));
  DecodedKey decoded =
      report.release ? Skip(length) : Found(ExtendedKey(ScanFor(*key, mods)), length);
  decoded.report = report;
  return decoded;
}

bool IsIntroducer(char c) { return c == '[' || c == 'O'; }

// ESC ESC [ ... is how rxvt sends a named key with Alt.
DecodedKey DecodeAltSequence(std::string_view bytes, bool more) {
  if (bytes.size() < 4 || !IsIntroducer(bytes[2])) {
    bool couldGrow = bytes.size() == 2 || (bytes.size() == 3 && IsIntroducer(bytes[2]));
    return (more && couldGrow) ? NeedMore() : LoneEscape();
  }
  DecodedKey inner = DecodeSequence(bytes.substr(1), more, kModAlt);
  if (inner.status != DecodeStatus::NeedMore) ++inner.length;
  return inner;
}

DecodedKey DecodeEscape(std::string_view bytes, bool more) {
  if (bytes.size() == 1) return more ? NeedMore() : LoneEscape();
  char next = bytes[1];
  if (next == kEsc) return DecodeAltSequence(bytes, more);
  if (IsIntroducer(next)) {
    if (bytes.size() > 2) return DecodeSequence(bytes, more, 0);
    if (more) return NeedMore();
  }
  std::optional<uint8_t> scan = AltScan(next);
  if (scan) return Found(ExtendedKey(*scan), 2);
  return LoneEscape();
}

// XTerm without "meta sends escape" sends Alt-letter as the letter with its
// eighth bit set: that byte, or in a UTF-8 locale the character it stands for
// in Latin-1 (Alt-r as U+00F2). Letters and digits only.
std::optional<KeyWord> EighthBitAlt(char32_t code) {
  if (code < 0x80 || code > 0xFF) return std::nullopt;
  std::optional<uint8_t> scan = AltScan(static_cast<char>(code & 0x7F));
  if (!scan) return std::nullopt;
  return ExtendedKey(*scan);
}

// A byte above 0x7F that starts no UTF-8 character.
DecodedKey LoneHighByte(uint8_t byte) {
  std::optional<KeyWord> alt = EighthBitAlt(byte);
  return alt ? Found(*alt, 1) : Skip(1);
}

DecodedKey DecodeUtf8(std::string_view bytes, bool more) {
  auto lead = static_cast<uint8_t>(bytes[0]);
  size_t length = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0) return LoneHighByte(lead);
  char32_t cp = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if (i == bytes.size()) return more ? NeedMore() : i == 1 ? LoneHighByte(lead) : Skip(i);
    auto b = static_cast<uint8_t>(bytes[i]);
    if ((b & 0xC0) != 0x80) return i == 1 ? LoneHighByte(lead) : Skip(i);
    cp = (cp << 6) | (b & 0x3F);
  }
  bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Skip(length);
  if (std::optional<KeyWord> alt = EighthBitAlt(cp)) return Found(*alt, length);
  std::optional<uint8_t> byte = Cp437HighByte(cp);
  if (!byte) {
    DecodedKey text = Skip(length);
    text.text = cp;
    return text;
  }
  return Found(*byte, length);
}

// ESC [ < button ; column ; row, then M (press, motion) or m (release).
DecodedKey DecodeMouseReport(std::string_view seq, bool more) {
  size_t i = 3;
  while (i < seq.size() && ((seq[i] >= '0' && seq[i] <= '9') || seq[i] == ';')) ++i;
  if (i == seq.size()) return (more && i < kMaxSequence) ? NeedMore() : Skip(i);
  const size_t length = i + 1;
  if (seq[i] != 'M' && seq[i] != 'm') return Skip(i);
  std::optional<Params> p = ParseParams(seq.substr(3, i - 3));
  if (!p || p->count != 3 || p->Value(1) == 0 || p->Value(2) == 0 || p->Value(1) > 0xFFFF ||
      p->Value(2) > 0xFFFF) {
    return Skip(length);
  }
  DecodedKey decoded = {DecodeStatus::Mouse, 0, length};
  decoded.mouse = {p->Value(0), static_cast<uint16_t>(p->Value(2) - 1),
                   static_cast<uint16_t>(p->Value(1) - 1), seq[i] == 'm'};
  return decoded;
}

}  // namespace

MouseEvent MouseEventOf(const MouseReport& report) {
  constexpr MouseButton kButtons[] = {MouseButton::Left, MouseButton::Middle, MouseButton::Right,
                                      MouseButton::None};
  MouseEvent event;
  event.action = report.release                   ? MouseAction::Release
                 : (report.button & kMouseMotion) ? MouseAction::Motion
                                                  : MouseAction::Press;
  event.button = (report.button & kMouseMoreButtons) ? MouseButton::Other
                 : (report.button & kMouseWheel)     ? MouseButton::Wheel
                                                     : kButtons[report.button & 3];
  event.shift = (report.button & kMouseShift) != 0;
  return event;
}

std::optional<DecodedKey> DecodeMouse(std::string_view bytes, bool moreMayFollow) {
  if (bytes.size() < 3 || bytes[0] != kEsc || bytes[1] != '[' || bytes[2] != '<') {
    return std::nullopt;
  }
  return DecodeMouseReport(bytes, moreMayFollow);
}

DecodedKey DecodeKey(std::string_view bytes, bool moreMayFollow) {
  if (bytes.empty()) return NeedMore();
  auto first = static_cast<uint8_t>(bytes[0]);
  if (first == kKeyEscape) return DecodeEscape(bytes, moreMayFollow);
  if (first == 0x00) return Found(kCtrlAt, 1);
  if (first == 0x7F) return Found(kKeyBackspace, 1);  // what most terminals send for Backspace
  if (first < 0x80) return Found(first, 1);
  return DecodeUtf8(bytes, moreMayFollow);
}

namespace {

constexpr size_t kMaxReply = 32;

TerminalReply NoReply() { return {ReplyKind::None, 0}; }

}  // namespace

TerminalReply ParseReply(std::string_view bytes, bool moreMayFollow) {
  const TerminalReply needMore = {moreMayFollow ? ReplyKind::NeedMore : ReplyKind::None, 0};
  if (bytes.empty()) return needMore;
  if (bytes[0] != kEsc) return NoReply();
  if (bytes.size() == 1) return needMore;
  if (bytes[1] != '[') return NoReply();
  size_t start = 2;
  bool marked = start < bytes.size() && bytes[start] == '?';
  if (marked) ++start;
  size_t i = start;
  while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) ++i;
  if (i == bytes.size()) return i < kMaxReply ? needMore : NoReply();
  std::optional<Params> params = ParseParams(bytes.substr(start, i - start));
  const size_t length = i + 1;
  const char final = bytes[i];
  if (!marked && final == 'R' && params && params->count == 2) {
    return {ReplyKind::CursorPosition, length, params->Value(0), params->Value(1)};
  }
  if (marked && final == 'u') return {ReplyKind::KeyboardFlags, length};
  if (marked && final == 'c') return {ReplyKind::DeviceAttributes, length};
  return NoReply();
}

namespace {

constexpr KeyWord kPrefixKey = ControlCode(']');

struct PrefixLetter {
  char letter;
  uint8_t scan;
};
constexpr PrefixLetter kPrefixLetters[] = {
    {'u', kScanCtrlPgUp}, {'d', kScanCtrlPgDn},  {'h', kScanCtrlHome},
    {'<', kScanCtrlLeft}, {'>', kScanCtrlRight},
};

char Lower(KeyWord key) {
  return static_cast<char>((key >= 'A' && key <= 'Z') ? key + ('a' - 'A') : key);
}

// 1 to 9 and 0 as the function keys 1 to 10 counted from `first`.
std::optional<KeyWord> FunctionKey(KeyWord key, uint8_t first) {
  if (key >= '1' && key <= '9') return ExtendedKey(static_cast<uint8_t>(first + (key - '1')));
  if (key == '0') return ExtendedKey(static_cast<uint8_t>(first + 9));
  return std::nullopt;
}

}  // namespace

std::optional<KeyWord> KeyPrefix::Feed(KeyWord key) {
  const Stage stage = stage_;
  stage_ = Stage::None;
  switch (stage) {
    case Stage::None:
      if (key != kPrefixKey) return key;
      stage_ = Stage::Open;
      return std::nullopt;
    case Stage::Shift:
      return FunctionKey(key, kScanShiftF1).value_or(key);
    case Stage::Ctrl:
      return FunctionKey(key, kScanCtrlF1).value_or(key);
    case Stage::Open:
      break;
  }
  if (key == kPrefixKey) return std::nullopt;  // Ctrl-] twice: nothing
  if (key > 0xFF) return key;
  const char letter = Lower(key);
  if (letter == 's') stage_ = Stage::Shift;
  if (letter == 'c') stage_ = Stage::Ctrl;
  if (stage_ != Stage::None) return std::nullopt;
  if (auto function = FunctionKey(key, kScanF1)) return function;
  for (const PrefixLetter& entry : kPrefixLetters) {
    if (entry.letter == letter) return ExtendedKey(entry.scan);
  }
  return key;
}

std::optional<LockKey> LockKeyFor(KeyWord key) {
  switch (key) {
    case ExtendedKey(kScanF5):
      return LockKey{kScrollLock, 0};
    case ExtendedKey(kScanF6):
      return LockKey{kNumLock, 0};
    case ExtendedKey(kScanF7):
      return LockKey{kCapsLock, 0};
    case ExtendedKey(kScanF4):
      return LockKey{0, kShiftLeft | kShiftRight};
    default:
      return std::nullopt;
  }
}

}  // namespace mojikit
