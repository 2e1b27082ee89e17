// Helpers for the editor's tests: key words and /M streams, fonts built from
// glyph pictures, whole runs through the fake platform, an editor state set
// up by hand, and the grid read back from the fake screen.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/mojikit_main.h"
#include "core/run_state.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "font/font_header.h"
#include "font/glyph_buffer.h"
#include "platform/key_codes.h"
#include "tests/fake_platform.h"
#include "tests/font_fixture.h"
#include "tests/glyph_test_support.h"

namespace mojikit::editor_test {

using Bytes = std::vector<uint8_t>;
using Picture = std::vector<std::string>;

// Key words as the BIOS gives them: a character, or a scan code in the high byte.
constexpr KeyWord Chr(uint8_t c) { return c; }

inline constexpr KeyWord kNullKey = 0;
inline constexpr KeyWord kUp = ExtendedKey(kScanUp), kDown = ExtendedKey(kScanDown);
inline constexpr KeyWord kLeft = ExtendedKey(kScanLeft), kRight = ExtendedKey(kScanRight);
inline constexpr KeyWord kHome = ExtendedKey(kScanHome), kEnd = ExtendedKey(kScanEnd);
inline constexpr KeyWord kPgUp = ExtendedKey(kScanPgUp), kPgDn = ExtendedKey(kScanPgDn);
inline constexpr KeyWord kCtrlPgUp = ExtendedKey(kScanCtrlPgUp);
inline constexpr KeyWord kCtrlPgDn = ExtendedKey(kScanCtrlPgDn);
inline constexpr KeyWord kCtrlHome = ExtendedKey(kScanCtrlHome);
inline constexpr KeyWord kIns = ExtendedKey(kScanIns), kDel = ExtendedKey(kScanDel);
inline constexpr KeyWord kF1 = ExtendedKey(kScanF1), kF2 = ExtendedKey(kScanF2);
inline constexpr KeyWord kF3 = ExtendedKey(kScanF3), kF7 = ExtendedKey(kScanF7);
inline constexpr KeyWord kF8 = ExtendedKey(kScanF8), kF9 = ExtendedKey(kScanF9);
inline constexpr KeyWord kF10 = ExtendedKey(kScanF10);
inline constexpr KeyWord kCtrlLeft = ExtendedKey(kScanCtrlLeft);
inline constexpr KeyWord kCtrlRight = ExtendedKey(kScanCtrlRight);
inline constexpr KeyWord kAltC = ExtendedKey(kScanAltC), kAltK = ExtendedKey(kScanAltK);
inline constexpr KeyWord kAltP = ExtendedKey(kScanAltP), kAltL = ExtendedKey(kScanAltL);
inline constexpr KeyWord kAltR = ExtendedKey(kScanAltR), kAltW = ExtendedKey(kScanAltW);
inline constexpr KeyWord kAltS = ExtendedKey(kScanAltS), kAltH = ExtendedKey(kScanAltH);
inline constexpr KeyWord kAltI = ExtendedKey(kScanAltI), kAltM = ExtendedKey(kScanAltM);
constexpr KeyWord Alt(int digit) {  // 1-9
  return ExtendedKey(static_cast<uint8_t>(kScanAlt1 + digit - 1));
}
constexpr KeyWord ShiftF(int n) { return ExtendedKey(FunctionScan(kScanShiftF1, n)); }  // 1-10
constexpr KeyWord CtrlF(int n) { return ExtendedKey(FunctionScan(kScanCtrlF1, n)); }    // 1-10
constexpr KeyWord Ctrl(char letter) { return Chr(ControlCode(letter)); }                // ^A-^Z

// The /M byte stream for the keys: 0 before each scan code.
inline Bytes KeyStream(const std::vector<KeyWord>& keys) {
  Bytes bytes;
  for (KeyWord k : keys) {
    if ((k & 0xFF) != 0) {
      bytes.push_back(static_cast<uint8_t>(k));
    } else {
      bytes.push_back(0);
      bytes.push_back(static_cast<uint8_t>(k >> 8));
    }
  }
  return bytes;
}

inline std::vector<KeyWord> Repeat(KeyWord key, size_t count) {
  return std::vector<KeyWord>(count, key);
}
inline std::vector<KeyWord> Join(std::initializer_list<std::vector<KeyWord>> parts) {
  std::vector<KeyWord> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

inline GlyphGeometry Geometry(uint16_t width) { return GlyphGeometry::ForWidth(width); }

// A glyph drawn as rows of '#' (ink) and '.' (paper).
inline Bytes GlyphOf(uint16_t width, std::initializer_list<std::string_view> rows) {
  return test_support::GlyphBytes(Geometry(width), test_support::DrawGlyph(Geometry(width), rows));
}
inline Bytes PaperGlyph(uint16_t width) { return Bytes(Geometry(width).bytesPerGlyph, kPaperByte); }

// A font whose glyphs are the given bitmaps, after a header for `width`.
inline Bytes FontOf(uint16_t width, const std::vector<Bytes>& glyphs) {
  Bytes font = test::MakeFont(width, 0);
  for (const Bytes& g : glyphs) font.insert(font.end(), g.begin(), g.end());
  return font;
}

// Glyphs that differ from one another, for fonts where content only has to be told apart.
inline Bytes PatternFont(uint16_t width, uint32_t glyphs) {
  Bytes font = test::MakeFont(width, 0);
  const Bytes body = test_support::PatternGlyphs(Geometry(width), glyphs);
  font.insert(font.end(), body.begin(), body.end());
  return font;
}

inline Bytes GlyphAt(const Bytes& font, uint16_t width, uint32_t n) {
  const size_t size = Geometry(width).bytesPerGlyph;
  const size_t start = kHeaderBytes + (n - 1) * size;
  if (start + size > font.size()) return {};
  return Bytes(font.begin() + start, font.begin() + start + size);
}

inline Picture PictureOf(uint16_t width, const Bytes& glyph) {
  if (glyph.size() != Geometry(width).bytesPerGlyph) return {"no such glyph"};
  return test_support::Picture(Geometry(width), glyph.data());
}

// The grid area of the screen as ink ('#', the dot character) and paper ('.').
inline Picture ScreenPicture(const FakePlatform& p, uint16_t width, uint8_t dot,
                             uint16_t column = 0) {
  Picture rows(width, std::string(width, '.'));
  for (uint16_t r = 0; r < width; ++r) {
    for (uint16_t c = 0; c < width; ++c) {
      if (p.CharAt(r, column + c) == dot) rows[r][c] = '#';
    }
  }
  return rows;
}

inline std::string ScreenText(const FakePlatform& p, uint16_t row, uint16_t column, size_t n) {
  return p.ScreenRow(row).substr(column, n);
}

inline constexpr uint8_t kDefaultDot = 0xB2;
inline constexpr const char* kFontName = "FONT.F00";

// One whole run of the tool, keys from standard input (/M).
struct ToolRun {
  FakePlatform platform;
  int code = -1;

  explicit ToolRun(const Bytes& font) { platform.files[kFontName] = font; }

  int Go(const std::vector<KeyWord>& keys, const std::string& options = "") {
    const Bytes stream = KeyStream(keys);
    platform.inputBytes.assign(stream.begin(), stream.end());
    code = RunMojikit(platform, std::string(kFontName) + " /E /M" + options + "\r");
    return code;
  }
  const Bytes& Font() const { return platform.files.at(kFontName); }
  Bytes Glyph(uint16_t width, uint32_t n) const { return GlyphAt(Font(), width, n); }
  Picture Screen(uint16_t width, uint8_t dot = kDefaultDot, uint16_t column = 0) const {
    return ScreenPicture(platform, width, dot, column);
  }
};

// The keys only a terminal gives: undo, redo, go to; and Enter and Esc.
inline constexpr KeyWord kUndo = Ctrl('Z');
inline constexpr KeyWord kRedo = Ctrl('Y');
inline constexpr KeyWord kGoTo = Ctrl('G');
inline constexpr KeyWord kEnter = Chr(kKeyEnter);
inline constexpr KeyWord kEsc = Chr(kKeyEscape);

// Each character of `text` as the key that types it.
inline std::vector<KeyWord> Typed(std::string_view text) {
  std::vector<KeyWord> keys;
  for (const char c : text) keys.push_back(Chr(static_cast<uint8_t>(c)));
  return keys;
}

// A whole run with the keys typed at a terminal, where the terminal's own
// keys and its status row are in play (16-dot fonts).
struct TypedRun {
  FakePlatform platform;
  int code = -1;

  explicit TypedRun(const Bytes& font) { platform.files[kFontName] = font; }
  int Go(const std::vector<KeyWord>& keys, const std::string& options = "") {
    platform.keyPresses.assign(keys.begin(), keys.end());
    code = RunMojikit(platform, std::string(kFontName) + " /E" + options + "\r");
    return code;
  }
  const Bytes& Font() const { return platform.files.at(kFontName); }
  Picture Glyph(uint32_t n) const { return PictureOf(16, GlyphAt(Font(), 16, n)); }
  // The terminal's own status row as last described: the glyph number first,
  // the message (or the file name) last.
  const std::string& Info() const { return platform.view.info; }
  int ShownGlyph() const { return std::stoi(Info()); }
  bool Modified() const { return Info().find("[+]") != std::string::npos; }
  bool Says(std::string_view note) const {
    return Info().ends_with(note.empty() ? std::string_view(kFontName) : note);
  }
  // The rows of the preview beside the square view.
  const std::vector<std::string>& Side() const { return platform.view.side; }
};

// An editor state over a font opened by hand, for driving single operations.
struct EditorFixture {
  FakePlatform platform;
  RunState run{platform};
  std::unique_ptr<EditorState> state;

  explicit EditorFixture(const Bytes& font, uint16_t width) {
    platform.files[kFontName] = font;
    EditorFonts fonts;
    GlyphFile& f = fonts.font;
    f.handle = platform.Open(kFontName, OpenMode::ReadWrite).handle;
    f.width = width;
    f.height = width;
    f.bytesPerRow = static_cast<uint16_t>(width / 8);
    f.bytesPerGlyph = static_cast<uint16_t>(width * width / 8);
    f.lastIndex = static_cast<uint8_t>(width - 1);
    f.buffer = &run.buffers.current;
    std::memset(&run.buffers, 0x5A, sizeof run.buffers);
    const uint16_t columns = CompareViewColumn(width) + width;
    platform.EnterFullScreen(width + 1 > 50 ? width + 1 : 50, columns > 80 ? columns : 80);
    state = std::make_unique<EditorState>(run, fonts);
    for (GlyphBuffer& slot : state->slots) std::memset(slot.bytes, kPaperByte, sizeof slot.bytes);
  }

  // Opens a second font of `width` dots for the ^Left and ^Right steps.
  void AddSecondFont(const Bytes& font, uint16_t width) {
    platform.files["SECOND.F00"] = font;
    GlyphFile& f = state->fonts.second;
    f.handle = platform.Open("SECOND.F00", OpenMode::Read).handle;
    f.width = width;
    f.bytesPerRow = static_cast<uint16_t>(width / 8);
    f.bytesPerGlyph = static_cast<uint16_t>(width * width / 8);
    f.buffer = &run.buffers.work;
    run.options.hasSecondFile = true;
  }

  EditorState& ed() { return *state; }
  GlyphFile& font() { return state->fonts.font; }
  const GlyphFile& font() const { return state->fonts.font; }
  GlyphFile& second() { return state->fonts.second; }
  GlyphGeometry geometry() const { return font().Geometry(); }
  void SetCurrent(const Bytes& glyph) {
    std::memcpy(run.buffers.current.bytes, glyph.data(), glyph.size());
  }
  Bytes Current() const {
    return Bytes(run.buffers.current.bytes, run.buffers.current.bytes + font().bytesPerGlyph);
  }
  Picture CurrentPicture() const { return PictureOf(font().width, Current()); }
  Picture Screen(uint16_t column = 0) const {
    return ScreenPicture(platform, font().width, run.options.dotChar, column);
  }
  const Bytes& Font() const { return platform.files.at(kFontName); }
};

}  // namespace mojikit::editor_test
