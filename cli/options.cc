#include "cli/options.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mojikit {
namespace {

constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kBlank = 0x20;
constexpr uint8_t kTab = 0x09;
constexpr uint32_t kMaxDecimal = 65535;
constexpr size_t kMinNameLength = 4;  // the output name drops the last character
constexpr uint16_t kMaxAttribute = 255;
constexpr uint16_t kMaxDotChar = 254;
constexpr uint16_t kLastGlyphNumber = 0xFFFF;  // glyph numbers are 16-bit
constexpr uint16_t kFirstGridByte = 0x21;
constexpr uint16_t kLastGridByte = 0x7E;

constexpr std::string_view kHexCodeMessage =
    "The /Font name was not followed by one to eight hex values\r\n"
    "representing kanji codes.\r\n";
constexpr std::string_view kGapMessage =
    "The \"/Gap Horizontal\" is the space between characters on\r\n"
    "the same line.\r\n"
    "The \"/Gap Vertical\" is the space between two lines.\r\n"
    "The /Gap option must be followed by either the letter \"V\"\r\n"
    "as in /GV for vertical gap or \"H\" as in /GH for horizontal\r\n"
    "gap value 0 - 250 for the spacing between characters.\r\n";
constexpr std::string_view kGlyphNumberMessage =
    "The character number must be in the range 1 - 6860.\r\n";
constexpr std::string_view kAttributeMessage =
    "/A must be followed by the character attribute\r\n"
    "with a value in the range of 1 - 255.\r\n";
constexpr std::string_view kDotCharMessage =
    "/C must be followed by the character itself to use\r\n"
    "with a value in the range 1 - 254, except 32.\r\n";
constexpr std::string_view kThickMessage =
    "You typed something else after the /T parameter:\r\n"
    " /Thick parameter as is makes the character into a\r\n"
    "thick outline font, but\r\n"
    " /TM moves character to center of the chr box first.\r\n"
    " /TS moves character to center, but leaves a shadow of\r\n"
    "the original chr.\r\n"
    " /T# does NOT move character, but adds a 3D effect\r\n"
    "to it's right bottom.  \"#\" is \"1\" through \"9\".\r\n";
constexpr std::string_view kIncreaseMessage =
    "The /Increase needs a value of either 24, 32, 40 or 48\r\n"
    "to increase a 16x16 font.  for a 24x24 font, 32, 40 or 48.\r\n";
constexpr std::string_view kOptionLetterMessage =
    "I was expecting the slash \"/\" or hyphen \"-\" followed by\r\n"
    "R to rotate, N for negative, V for vertical flip,\r\n"
    "E to edit a font or I to increase box size.\r\n";
constexpr std::string_view kTooShortMessage =
    "The file name is too short.  It should be at least 4\r\n"
    "characters or more in length, since the last letter\r\n"
    "is removed to create the new file name written out.\r\n";
constexpr std::string_view kSecondNameMessage =
    "A file name was already given, but something else was\r\n"
    "also typed without either \"/\" or \"-\", but you cannot\r\n"
    "have a second file name.\r\n";
constexpr std::string_view kNumberTooLargeMessage =
    "A number cannot be greater than 65,535 for any reason.\r\n";

// Thrown to end the scan with a message; caught in ParseCommandLine.
struct Refusal {
  std::string_view message;
};

// The exception carries a view, not a copy, so the message must outlive the throw; the constants
// above do.
[[noreturn]] void Refuse(std::string_view message) { throw Refusal{message}; }

// Where an argument of the command line stands in the tail, and how the scan
// takes it when it gets to its first character.
struct ArgumentSpan {
  enum class Role { Scanned, Name, SecondName, EndOfOptions };
  size_t start = 0;
  size_t size = 0;
  Role role = Role::Scanned;
};
using ArgumentSpans = std::vector<ArgumentSpan>;

// A read position in the tail. Past the end of the text it reads a carriage
// return, so a tail that lost its terminator still ends the scan.
class Cursor {
 public:
  explicit Cursor(std::string_view tail, const ArgumentSpans* spans = nullptr)
      : tail_(tail), spans_(spans) {}

  uint8_t Peek() const {
    return pos_ < tail_.size() ? static_cast<uint8_t>(tail_[pos_]) : kCarriageReturn;
  }
  uint8_t PeekAhead(size_t ahead) const {
    return pos_ + ahead < tail_.size() ? static_cast<uint8_t>(tail_[pos_ + ahead])
                                       : kCarriageReturn;
  }
  uint8_t Take() {
    const uint8_t c = Peek();
    ++pos_;
    return c;
  }
  void Advance() { ++pos_; }
  void Skip(size_t count) { pos_ += count; }

  // The argument that starts at the position, if one does.
  const ArgumentSpan* ArgumentHere() {
    // The search only moves forward, so the spans must be in order of their start.
    if (spans_ == nullptr) return nullptr;
    while (next_ < spans_->size() && (*spans_)[next_].start < pos_) ++next_;
    // A span that an option has used as its value is passed over. In `/S 12` the spans start at 0
    // and 3; after the number the position is 5, so the second is never taken for a name.
    if (next_ < spans_->size() && (*spans_)[next_].start == pos_) return &(*spans_)[next_];
    return nullptr;
  }
  std::string TextOf(const ArgumentSpan& span) const {
    return std::string(tail_.substr(span.start, span.size));
  }

  void SkipBlanksAndTabs() {
    while (Peek() == kBlank || Peek() == kTab) Advance();
  }

  // Every character up to the first one 0x20 or below, which stays unread.
  std::string TakeToken() {
    std::string token;
    while (Peek() > kBlank) token.push_back(static_cast<char>(Take()));
    return token;
  }

 private:
  std::string_view tail_;
  size_t pos_ = 0;
  const ArgumentSpans* spans_;
  size_t next_ = 0;  // the first span that may start at or after the position
};

// Commas anywhere after the first digit are ignored (6,860).
std::optional<uint16_t> ParseDecimal(Cursor& at) {
  // Gives nothing when no digit follows the blanks, and leaves the message to the caller.
  at.SkipBlanksAndTabs();
  if (!IsDigit(at.Peek())) return std::nullopt;
  uint32_t value = 0;
  for (uint8_t c = at.Peek(); IsDigit(c) || c == ','; c = at.Peek()) {
    at.Advance();
    if (c == ',') continue;
    // The value is at most 65535 before this step, so the result stays below 655,360 and cannot
    // overflow 32 bits.
    value = value * 10 + (c - '0');
    // Stopping here keeps a long number from wrapping round to a small one.
    if (value > kMaxDecimal) Refuse(kNumberTooLargeMessage);
  }
  return static_cast<uint16_t>(value);
}

std::optional<uint8_t> HexDigitValue(uint8_t c) {
  if (IsDigit(c)) return static_cast<uint8_t>(c - '0');
  const uint8_t upper = ToUpper(c);
  if (upper >= 'A' && upper <= 'F') return static_cast<uint8_t>(upper - 'A' + 10);
  return std::nullopt;
}

// Four hex digits, blanks and tabs allowed before each. On failure the
// position stays at the offending character.
std::optional<uint16_t> ParseHexCode(Cursor& at) {
  // Each digit shifts the earlier ones up by four bits, so 3021 and 3 0 2 1 both give 0x3021.
  uint16_t code = 0;
  for (int i = 0; i < 4; ++i) {
    at.SkipBlanksAndTabs();
    const std::optional<uint8_t> digit = HexDigitValue(at.Peek());
    if (!digit) return std::nullopt;
    at.Advance();
    code = static_cast<uint16_t>(code << 4 | *digit);
  }
  return code;
}

// Entries after the last code read keep what they held.
void ParseHexList(Cursor& at, NameCodes& codes) {
  // Codes may be run together or set apart by blanks. In `/F3021 30/N` the second code breaks off
  // at the slash: its two digits are used up, its entry stays as it was, and the scan goes on with
  // /N.
  for (uint16_t& entry : codes) {
    const std::optional<uint16_t> code = ParseHexCode(at);
    if (!code) return;
    entry = *code;
  }
}

// A missing number and one out of range get the caller's message; one above 65535 is refused
// earlier, in ParseDecimal, with its own.
uint16_t RequireDecimal(Cursor& at, uint16_t low, uint16_t high, std::string_view message) {
  const std::optional<uint16_t> n = ParseDecimal(at);
  if (!n || *n < low || *n > high) Refuse(message);
  return *n;
}

// The last operation on the line wins. Without a mark the earlier one stays: /N followed by /E
// edits but keeps kMarkNegate.
void SetOperation(RunOptions& o, Operation op, std::optional<uint16_t> mark = std::nullopt) {
  o.operation = op;
  if (mark) o.operationMark = *mark;
}

void FontName(Cursor& at, RunOptions& o) {
  if (at.Peek() == '+') {
    at.Advance();
    o.appendName = true;
  }
  o.nameGiven = true;
  ParseHexList(at, o.nameCodes);
  // The stored value is tested, so a typed 0000 is refused too, while a second /F without codes
  // passes on those of the first.
  if (o.nameCodes[0] == 0) Refuse(kHexCodeMessage);
}

void Gap(Cursor& at, RunOptions& o) {
  // The letter must follow /G directly, but blanks may stand before the number: `/GV 10` is
  // accepted, `/G V10` is not.
  switch (ToUpper(at.Take())) {
    case 'V':
      o.gapVertical = {GapVertical::Kind::Value, RequireDecimal(at, 0, kMaxGap, kGapMessage)};
      return;
    case 'H':
      o.gapHorizontal = RequireDecimal(at, 0, kMaxGap, kGapMessage);
      return;
    case '?':
      o.gapVertical = {GapVertical::Kind::Report, 0};
      return;
    default:
      Refuse(kGapMessage);
  }
}

bool IsGridByte(uint16_t b) { return b >= kFirstGridByte && b <= kLastGridByte; }

// 0x and four hex digits, both bytes naming a row and cell of the grid.
uint16_t RequireJisCode(Cursor& at) {
  at.Skip(2);
  uint16_t code = 0;
  for (int i = 0; i < 4; ++i) {
    const std::optional<uint8_t> digit = HexDigitValue(at.Peek());
    if (!digit) Refuse(kGlyphNumberMessage);
    at.Advance();
    code = static_cast<uint16_t>(code << 4 | *digit);
  }
  if (HexDigitValue(at.Peek())) Refuse(kGlyphNumberMessage);
  if (!IsGridByte(code >> 8) || !IsGridByte(code & 0xFF)) Refuse(kGlyphNumberMessage);
  return code;
}

// The highest glyph number depends on the font, which is not open yet: the
// editor checks it.
void StartGlyph(Cursor& at, RunOptions& o) {
  at.SkipBlanksAndTabs();
  if (at.Peek() == '0' && ToUpper(at.PeekAhead(1)) == 'X') {
    o.startCode = RequireJisCode(at);
    o.startGlyph = 1;
    return;
  }
  o.startGlyph = RequireDecimal(at, 1, kLastGlyphNumber, kGlyphNumberMessage);
  o.startCode.reset();
}

void Attribute(Cursor& at, RunOptions& o) {
  o.attribute = static_cast<uint8_t>(RequireDecimal(at, 1, kMaxAttribute, kAttributeMessage));
}

void DotChar(Cursor& at, RunOptions& o) {
  // The value is the decimal code of the character, not the character itself: /C178 is accepted
  // and /C* is refused.
  const uint16_t c = RequireDecimal(at, 1, kMaxDotChar, kDotCharMessage);
  if (c == kBlank) Refuse(kDotCharMessage);
  o.dotChar = static_cast<uint8_t>(c);
}

// The /T variants add up: each sets only its own fields.
void Thick(Cursor& at, RunOptions& o) {
  SetOperation(o, Operation::Thick, kMarkThick);
  const uint8_t c = at.Peek();
  // A blank, control character or end of line means plain /T. Anything else must be a variant, so
  // /T/N is refused where /N/T is not.
  if (c <= kBlank) return;
  at.Advance();
  const uint8_t variant = ToUpper(c);
  if (variant == 'S') {
    // Marks do not add up as the fields do, since each /T sets the mark anew. `/TS /T3` keeps the
    // move and the shadow, adds depth 3 and ends with kMarkDepth.
    o.operationMark = kMarkShadow;
    o.thickMove = true;
    o.thickShadow = true;
  } else if (variant == 'M') {
    o.thickMove = true;
  } else if (variant >= '1' && variant <= '9') {
    o.thickDepth = static_cast<uint8_t>(variant - '0');
    o.operationMark = kMarkDepth;
  } else {
    Refuse(kThickMessage);
  }
}

void Increase(Cursor& at, RunOptions& o) {
  constexpr uint16_t kSizes[] = {24, 32, 40, 48, 56, 64};
  const std::optional<uint16_t> n = ParseDecimal(at);
  // The size must be one of the list, so 40 passes and 36 is refused. It is not compared with the
  // font's own size here.
  if (!n || std::find(std::begin(kSizes), std::end(kSizes), *n) == std::end(kSizes)) {
    Refuse(kIncreaseMessage);
  }
  SetOperation(o, Operation::Increase);
  o.increaseSize = *n;
}

void Enlarge(Cursor& at, RunOptions& o) {
  SetOperation(o, Operation::Enlarge);
  // The D is optional and is used up only when present; any other character is left for the scan.
  if (ToUpper(at.Peek()) != 'D') return;
  at.Advance();
  o.enlargeFill = EnlargeFill::Ink;
}

void Rotate(Cursor& at, RunOptions& o) {
  SetOperation(o, Operation::Rotate);
  // This is the digit zero, and it must follow the R directly.
  if (at.Peek() != '0') return;
  at.Advance();
  o.rotateExceptions = true;
  o.operationMark = kMarkRotateExceptions;
}

// An overlay font keeps a thick outline run, and otherwise means editing.
void SetSecondName(RunOptions& o, std::string name) {
  if (name.size() < kMinNameLength) Refuse(kTooShortMessage);
  o.secondName = std::move(name);
  o.hasSecondFile = true;
  if (o.operation != Operation::Thick) SetOperation(o, Operation::Edit);
}

void SecondFont(Cursor& at, RunOptions& o) { SetSecondName(o, at.TakeToken()); }

// These handlers take no value and leave the cursor right after the letter, so another option can
// be glued on, as in /N/V.
void KeysFromInput(Cursor&, RunOptions& o) { o.keysFromInput = true; }
void FixedOutputName(Cursor&, RunOptions& o) { o.fixedOutputName = true; }
void Progress(Cursor&, RunOptions& o) { o.progress = true; }
void Flip(Cursor&, RunOptions& o) { SetOperation(o, Operation::Flip, kMarkFlip); }
void Edit(Cursor&, RunOptions& o) { SetOperation(o, Operation::Edit); }
void Negate(Cursor&, RunOptions& o) { SetOperation(o, Operation::Negate, kMarkNegate); }

// The letter must be upper case, because the typed one is raised before the comparison, and the
// first match is taken.
struct OptionEntry {
  uint8_t letter;
  void (*apply)(Cursor&, RunOptions&);
};

constexpr OptionEntry kOptions[] = {
    {'F', FontName},  {'G', Gap},     {'S', StartGlyph},      {'M', KeysFromInput},
    {'A', Attribute}, {'C', DotChar}, {'X', FixedOutputName}, {'B', Progress},
    {'V', Flip},      {'T', Thick},   {'I', Increase},        {'L', Enlarge},
    {'E', Edit},      {'R', Rotate},  {'O', SecondFont},      {'N', Negate},
};

// False for /H, which ends the scan at once.
bool ApplyOption(Cursor& at, RunOptions& o) {
  // The letter is used up here, so a handler starts at the character after it. A slash at the end
  // of the line takes the carriage return as its letter and is refused.
  const uint8_t letter = ToUpper(at.Take());
  // Options read so far are dropped and the rest is not looked at, so a mistake after /H goes
  // unreported while one before it is refused.
  if (letter == 'H') return false;
  for (const OptionEntry& entry : kOptions) {
    if (entry.letter != letter) continue;
    entry.apply(at, o);
    return true;
  }
  Refuse(kOptionLetterMessage);
}

void SetInputName(RunOptions& o, std::string name) {
  // An empty inputName means that none was given yet. This holds because names under four
  // characters are refused below and never stored.
  if (!o.inputName.empty()) Refuse(kSecondNameMessage);
  if (name.size() < kMinNameLength) Refuse(kTooShortMessage);
  o.inputName = std::move(name);
}

// The token runs to the next blank, so a slash inside belongs to the name: FONT.F16/N is one name,
// not a name and an option.
void TakeInputName(Cursor& at, RunOptions& o) { SetInputName(o, at.TakeToken()); }

// The cursor is a copy, so the caller's position does not move. Control characters count as blanks
// here, except the carriage return.
bool IsEmptyCommandLine(Cursor at) {
  while (at.Peek() != kCarriageReturn && at.Peek() <= kBlank) at.Advance();
  return at.Peek() == kCarriageReturn;
}

// Empty when /H asked for the second usage screen.
std::optional<RunOptions> Scan(Cursor at) {
  RunOptions options;
  bool namesOnly = false;  // after `--`
  for (;;) {
    if (const ArgumentSpan* argument = at.ArgumentHere()) {
      if (namesOnly || argument->role == ArgumentSpan::Role::Name) {
        SetInputName(options, at.TextOf(*argument));
        at.Skip(argument->size);
        continue;
      }
      if (argument->role == ArgumentSpan::Role::SecondName) {
        SetSecondName(options, at.TextOf(*argument).substr(2));
        at.Skip(argument->size);
        continue;
      }
      if (argument->role == ArgumentSpan::Role::EndOfOptions) {
        namesOnly = true;
        at.Skip(argument->size);
        continue;
      }
    }
    const uint8_t c = at.Peek();
    if (c == kCarriageReturn) return options;
    if (c <= kBlank) {
      at.Advance();
    } else if (c == '/' || c == '-') {
      at.Advance();
      if (!ApplyOption(at, options)) return std::nullopt;
    } else {
      TakeInputName(at, options);
    }
  }
}

// A path as a whole: a name that exists, or one whose folder exists (a `/`
// after the first character). Glued options such as /N/V or /O/usr/x have
// no such folder. A folder itself is never a font, so a lone / stays an
// option.
bool IsWholePath(const std::string& text, Platform& platform) {
  const FileKind kind = platform.KindOf(text);
  if (kind == FileKind::Directory) return false;
  if (kind != FileKind::Missing) return true;
  const size_t slash = text.rfind('/');
  return slash != std::string::npos && slash > 0 &&
         platform.KindOf(text.substr(0, slash)) == FileKind::Directory;
}

bool IsSecondFontOption(const std::string& argument) {
  return argument.size() > 2 && (argument[0] == '/' || argument[0] == '-') &&
         ToUpper(static_cast<uint8_t>(argument[1])) == 'O';
}

// A word that starts with - is always scanned, whatever files exist; a file
// of such a name comes after `--`.
ArgumentSpan::Role RoleOf(const std::string& argument, Platform& platform) {
  if (argument == "--") return ArgumentSpan::Role::EndOfOptions;
  if (argument.empty()) return ArgumentSpan::Role::Scanned;
  if (argument[0] != '-' && IsWholePath(argument, platform)) return ArgumentSpan::Role::Name;
  if (IsSecondFontOption(argument) && IsWholePath(argument.substr(2), platform)) {
    return ArgumentSpan::Role::SecondName;
  }
  return ArgumentSpan::Role::Scanned;
}

ParseOutcome Parse(std::string_view tail, const ArgumentSpans* spans) {
  ParseOutcome outcome;
  const Cursor start(tail, spans);
  if (IsEmptyCommandLine(start)) {
    outcome.kind = ParseOutcome::Kind::UsageScreen1;
    return outcome;
  }
  try {
    // Options are moved into the outcome only after a whole scan, and kind then keeps its default.
    std::optional<RunOptions> options = Scan(start);
    if (options) {
      outcome.options = std::move(*options);
    } else {
      outcome.kind = ParseOutcome::Kind::UsageScreen2;
    }
  } catch (const Refusal& refusal) {
    outcome.kind = ParseOutcome::Kind::Refused;
    outcome.message = std::string(refusal.message);
  }
  return outcome;
}

}  // namespace

// Without spans a name ends at its first blank, and one that begins with a slash is read as an
// option.
ParseOutcome ParseCommandLine(std::string_view tail) { return Parse(tail, nullptr); }

ParseOutcome ParseArguments(const std::vector<std::string>& arguments, Platform& platform) {
  std::string tail;
  ArgumentSpans spans;
  for (const std::string& argument : arguments) {
    // The second test keeps the separating blank after an empty first argument, when the tail is
    // still empty.
    if (!tail.empty() || !spans.empty()) tail += ' ';
    // Offsets stay valid while the tail grows and moves, which pointers would not. The arguments
    // `/N` and `a b.f16` give spans at 0 with size 2 and at 3 with size 7.
    spans.push_back({tail.size(), argument.size(), RoleOf(argument, platform)});
    tail += argument;
  }
  tail += static_cast<char>(kCarriageReturn);
  // The tail and spans are locals, which is enough because the outcome holds its own copies of the
  // names and message.
  return Parse(tail, &spans);
}

}  // namespace mojikit
