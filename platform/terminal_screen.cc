#include "platform/terminal_screen.h"

#include <algorithm>
#include <array>

#include "platform/cp437.h"

namespace mojikit {
namespace {

constexpr uint8_t kDefaultAttribute = 0x07;
constexpr uint8_t kInfoAttribute = 0x70;  // black on grey, like a status bar
constexpr uint8_t kBackgroundBits = 0x70;
constexpr uint8_t kIntensityBit = 0x08;
constexpr uint8_t kBlinkBit = 0x80;
// Below this many cells an update leaves the cursor shown.
constexpr size_t kHideCursorAbove = 16;

// PC colour numbers (blue is 1, red 4) in ANSI order (red is 1, blue 4).
constexpr std::array<unsigned, 8> kAnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

// Look-alikes for the graphics of the control bytes 0x00 to 0x1F and of
// the bytes 0x80 to 0xFF; box drawing keeps its lines, shades and blocks
// keep their weight.
constexpr std::string_view kNarrowControls = " oov****#o#mfdd*><|!PS-|^v><L-^v";
constexpr std::string_view kNarrowHigh =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    ".:#|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGnEoutOOOd8oen"
    "=+><()/~o..vn2# ";
static_assert(kNarrowControls.size() == 32);
static_assert(kNarrowHigh.size() == 128);

bool Visible(const ScreenCell& cell) {
  bool blank = cell.character == ' ' || cell.character == 0 || cell.character == 0xFF;
  return !blank || (cell.attribute & kBackgroundBits) != 0;
}

void AppendNumber(std::string& out, unsigned n) { out += std::to_string(n); }

}  // namespace

char NarrowForm(uint8_t character) {
  if (character < 0x20) return kNarrowControls[character];
  if (character == 0x7F) return '^';  // the house
  if (character < 0x80) return static_cast<char>(character);
  return kNarrowHigh[character - 0x80];
}

std::string AttributeSgr(uint8_t attribute) {
  if (attribute == kDefaultAttribute) return "\x1b[0m";
  std::string sgr = "\x1b[0;";
  if (attribute & kBlinkBit) sgr += "1;";
  unsigned base = (attribute & kIntensityBit) ? 90 : 30;
  AppendNumber(sgr, base + kAnsiColour[attribute & 7]);
  sgr += ';';
  AppendNumber(sgr, 40 + kAnsiColour[(attribute >> 4) & 7]);
  sgr += 'm';
  return sgr;
}

std::string LockStatusText(uint8_t shiftState, uint8_t known) {
  auto state = [shiftState, known](uint8_t bit) {
    if ((known & bit) == 0) return "?  ";
    return (shiftState & bit) ? "on " : "off";
  };
  return std::string("Scroll Lock ") + state(kScrollLock) + "  Num Lock " + state(kNumLock) +
         "  Caps Lock " + state(kCapsLock);
}

TerminalScreen::TerminalScreen(TerminalControls controls) : controls_(std::move(controls)) {
  SetNarrow(false);
}

void TerminalScreen::SetNarrow(bool narrow) {
  narrow_ = narrow;
  for (unsigned c = 0; c < 256; ++c) {
    std::string bytes;
    if (narrow) {
      bytes = NarrowForm(static_cast<uint8_t>(c));
    } else {
      AppendUtf8(bytes, kCp437Unicode[c]);
    }
    Glyph& glyph = glyphs_[c];
    std::copy(bytes.begin(), bytes.end(), glyph.bytes);
    glyph.size = static_cast<uint8_t>(bytes.size());
  }
  valid_ = false;
}

void TerminalScreen::SetSize(uint16_t rows, uint16_t columns) {
  if (rows == rows_ && columns == columns_) return;
  rows_ = rows;
  columns_ = columns;
  valid_ = false;
}

// What is shown where. Content beyond the terminal is cut off, and the last
// row then tells the size needed; while the content leaves the last row free,
// that row shows the status.
TerminalScreen::Layout TerminalScreen::Plan(const TextScreen& screen) {
  uint16_t needRows = screen.cursor().row + 1u;
  uint16_t needColumns = screen.cursor().column + 1u;
  for (uint16_t r = 0; r < screen.rows(); ++r) {
    for (uint16_t c = screen.columns(); c > 0; --c) {
      if (!Visible(screen.At(r, c - 1))) continue;
      needRows = std::max<uint16_t>(needRows, r + 1u);
      needColumns = std::max(needColumns, c);
      break;
    }
  }
  needRows = std::min(needRows, screen.rows());
  needColumns = std::min(needColumns, screen.columns());
  const bool clipped = needRows > rows_ || needColumns > columns_;
  needRows_ = clipped ? needRows : 0;
  needColumns_ = clipped ? needColumns : 0;

  Layout layout;
  layout.rows = std::min(screen.rows(), rows_);
  layout.columns = std::min(screen.columns(), columns_);
  if (rows_ >= 2 && (clipped || needRows < rows_)) {
    layout.infoRow = static_cast<uint16_t>(rows_ - 1);
    layout.rows = std::min(layout.rows, *layout.infoRow);
  }
  return layout;
}

void TerminalScreen::Reset(const Layout& layout, std::string& out) {
  out += controls_.resetAttributes;
  out += controls_.clearScreen;
  shown_.assign(size_t{rows_} * columns_, ScreenCell{});
  cursor_ = CursorPos{0, 0};
  attribute_ = kDefaultAttribute;
  info_.clear();
  layout_ = layout;
  valid_ = true;
}

std::string TerminalScreen::Update(const TextScreen& screen, std::string_view status) {
  std::string out;
  Layout layout = Plan(screen);
  if (!valid_ || !(layout == layout_)) Reset(layout, out);
  // The status row first, so that the cells leave their attribute in force.
  std::string body;
  size_t written = DrawInfo(status, body);
  written += DrawCells(screen, body);
  PlaceCursor(screen.cursor(), body);
  const bool hide = written > kHideCursorAbove;
  if (hide) out += controls_.hideCursor;
  out += body;
  if (hide) out += controls_.showCursor;

  std::string title = "MOJIKIT  " + std::string(status);
  if (title_ != title) {
    out += "\x1b]2;" + title + "\x07";
    title_ = std::move(title);
  }
  return out;
}

size_t TerminalScreen::DrawCells(const TextScreen& screen, std::string& out) {
  size_t written = 0;
  for (uint16_t r = 0; r < layout_.rows; ++r) {
    for (uint16_t c = 0; c < layout_.columns; ++c) {
      const ScreenCell& want = screen.At(r, c);
      ScreenCell& have = Shown(r, c);
      if (want == have) continue;
      MoveTo(r, c, out);
      UseAttribute(want.attribute, out);
      const Glyph& glyph = glyphs_[want.character];
      Put({glyph.bytes, glyph.size}, 1, out);
      have = want;
      ++written;
    }
  }
  return written;
}

size_t TerminalScreen::DrawInfo(std::string_view status, std::string& out) {
  if (!layout_.infoRow) return 0;
  std::string text;
  if (needRows_ != 0) {
    text = "Too small: " + std::to_string(needColumns_) + " columns x " +
           std::to_string(needRows_) + " rows needed.  ";
  }
  text += status;
  text += hint_;
  // The last cell stays free: writing there could scroll the terminal.
  text.resize(columns_ - 1u, ' ');
  if (text == info_) return 0;
  MoveTo(*layout_.infoRow, 0, out);
  UseAttribute(kInfoAttribute, out);
  Put(text, text.size(), out);
  info_ = std::move(text);
  return info_.size();
}

void TerminalScreen::PlaceCursor(CursorPos pos, std::string& out) {
  if (layout_.rows == 0 || layout_.columns == 0) return;
  MoveTo(std::min<uint16_t>(pos.row, layout_.rows - 1u),
         std::min<uint16_t>(pos.column, layout_.columns - 1u), out);
}

// The cheapest way there: the cells in between sent again, backspaces, a
// line feed, a move to the right, or the absolute move.
void TerminalScreen::MoveTo(uint16_t row, uint16_t column, std::string& out) {
  if (cursor_ && cursor_->row == row && cursor_->column == column) return;
  std::string best = controls_.MoveTo(row, column);
  if (cursor_ && cursor_->row == row && cursor_->column < column) {
    std::string resend;
    if (Resend(row, cursor_->column, column, best.size(), resend)) best = std::move(resend);
    if (controls_.cursorAddress.empty()) {
      std::string right = "\x1b[" + std::to_string(column - cursor_->column) + "C";
      if (right.size() < best.size()) best = std::move(right);
    }
  } else if (cursor_ && cursor_->row == row) {
    const size_t back = cursor_->column - column;
    if (back < best.size()) best.assign(back, '\b');
  } else if (cursor_ && cursor_->row + 1u == row && best.size() > 2) {
    std::string resend = "\r\n";
    if (Resend(row, 0, column, best.size() - 2, resend)) best = std::move(resend);
  }
  out += best;
  cursor_ = CursorPos{row, column};
}

// Appends the shown cells [from, to) of the row if that is shorter than
// `limit` and needs no change of attribute.
bool TerminalScreen::Resend(uint16_t row, uint16_t from, uint16_t to, size_t limit,
                            std::string& out) const {
  size_t start = out.size();
  for (uint16_t c = from; c < to; ++c) {
    const ScreenCell& cell = Shown(row, c);
    const Glyph& glyph = glyphs_[cell.character];
    if (cell.attribute != attribute_ || out.size() - start + glyph.size >= limit) return false;
    out.append(glyph.bytes, glyph.size);
  }
  return out.size() - start < limit;
}

void TerminalScreen::UseAttribute(uint8_t attribute, std::string& out) {
  if (attribute == attribute_) return;
  out += AttributeSgr(attribute);
  attribute_ = attribute;
}

// Text written at the cursor, `cells` columns wide. After the last column the
// terminal's cursor is somewhere between rows until it is moved.
void TerminalScreen::Put(std::string_view bytes, size_t cells, std::string& out) {
  out += bytes;
  if (!cursor_) return;
  if (cursor_->column + cells >= columns_) {
    cursor_.reset();
  } else {
    cursor_->column = static_cast<uint16_t>(cursor_->column + cells);
  }
}

}  // namespace mojikit

// terminfo's header defines names such as `columns` and `lines` as macros, so
// it comes after everything that uses those words.
#include <term.h>

namespace mojikit {
namespace {

bool IsAnsiCursorAddress(const char* cup) {
  const char* home = tiparm(cup, 0, 0);
  if (home == nullptr || std::string_view(home) != "\x1b[1;1H") return false;
  const char* far = tiparm(cup, 9, 19);
  return far != nullptr && std::string_view(far) == "\x1b[10;20H";
}

bool TakeCapability(const char* name, std::string& into) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1) || *value == '\0') {
    return false;
  }
  into = value;
  return true;
}

}  // namespace

std::string TerminalControls::MoveTo(uint16_t row, uint16_t column) const {
  if (!cursorAddress.empty()) {
    const char* move = tiparm(cursorAddress.c_str(), int{row}, int{column});
    return move != nullptr ? move : "";
  }
  std::string out = "\x1b[";
  if (row > 0 || column > 0) out += std::to_string(row + 1);
  if (column > 0) out += ";" + std::to_string(column + 1);
  out += 'H';
  return out;
}

TerminalControls LoadTerminalControls(int fd) {
  TerminalControls controls;
  // One terminal description at a time: a second start must not leak the first.
  if (cur_term != nullptr) del_curterm(cur_term);
  int error = 0;
  if (setupterm(nullptr, fd, &error) != 0) return controls;  // 0 is OK
  TakeCapability("smcup", controls.enterScreen);
  TakeCapability("rmcup", controls.leaveScreen);
  TakeCapability("clear", controls.clearScreen);
  TakeCapability("civis", controls.hideCursor);
  TakeCapability("cnorm", controls.showCursor);
  TakeCapability("sgr0", controls.resetAttributes);
  std::string cup;
  if (TakeCapability("cup", cup) && !IsAnsiCursorAddress(cup.c_str())) {
    controls.cursorAddress = cup;
    return controls;  // tiparm works on it with the description loaded
  }
  del_curterm(cur_term);
  return controls;
}

}  // namespace mojikit
