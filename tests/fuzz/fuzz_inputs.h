// How a fuzzer's bytes become one whole run: the options, the fonts, the keys
// and the shift states. Shared by the fuzz targets and the regression test,
// so that a saved input replays exactly.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/mojikit_main.h"
#include "cli/options.h"
#include "font/font_header.h"
#include "platform/platform.h"
#include "tests/fake_platform.h"

namespace mojikit::fuzz {

using Bytes = std::vector<uint8_t>;

// Caps that keep the in-memory files small whatever the input says.
inline constexpr size_t kMaxFontBytes = 64 * 1024;
inline constexpr size_t kMaxMacroFileBytes = 24 * 1024;  // above the macro buffer
inline constexpr size_t kMaxShiftStates = 4096;
inline constexpr size_t kMaxKeyBytes = 64 * 1024;
inline constexpr uint16_t kFuzzStartGlyphs = 6860;  // also past the end of small fonts
inline constexpr const char* kInputName = "FONT.F00";
inline constexpr const char* kSecondName = "SECOND.F00";
// Held once the shift script is used up: both Shift keys stop any playback.
inline constexpr uint8_t kStopState = kShiftRight | kShiftLeft;

// Takes the fuzzer's bytes from the front; past the end everything reads 0.
class InputReader {
 public:
  InputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
  // A 16-bit length, then that many bytes, never more than `cap`.
  Bytes Chunk(size_t cap) { return Take(Word() % (cap + 1)); }
  Bytes Rest(size_t cap) { return Take(cap); }

 private:
  Bytes Take(size_t n) {
    const size_t count = std::min(n, size_ - pos_);
    Bytes bytes(data_ + pos_, data_ + pos_ + count);
    pos_ += count;
    return bytes;
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Widths the tool takes: multiples of 8 from 8 to 80.
inline uint16_t WidthFrom(uint8_t choice) { return static_cast<uint16_t>(8 * (1 + choice % 10)); }

// Overwrites the header's box with a square one the tool accepts, so that most
// inputs reach the glyphs; the other header bytes stay as the fuzzer gave them.
inline void MakeSquare(Bytes& font, uint16_t width) {
  if (font.size() < kHeaderBytes) font.resize(kHeaderBytes, 0);
  FontHeader h;
  std::copy(font.begin(), font.begin() + kHeaderBytes, h.begin());
  SetHeaderWord(h, kWidthOffset, width);
  SetHeaderWord(h, kHeightOffset, width);
  SetHeaderWord(h, kBytesPerGlyphOffset, static_cast<uint16_t>(width * width / 8));
  std::copy(h.begin(), h.end(), font.begin());
}

// A font of any bytes; the first byte says whether and how to square its box.
inline Bytes FontFrom(InputReader& in) {
  const uint8_t shape = in.Byte();
  Bytes font = in.Chunk(kMaxFontBytes);
  if (shape & 0x80) MakeSquare(font, WidthFrom(shape));
  return font;
}

inline std::string Hex4(uint16_t value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xF];
  return text;
}

// Options both kinds of run may carry, each behind one bit of `flags`.
inline std::string CommonOptions(InputReader& in, uint8_t flags) {
  std::string tail;
  if (flags & 0x01) tail += " /S" + std::to_string(1 + in.Word() % kFuzzStartGlyphs);
  if (flags & 0x02) tail += " /GH" + std::to_string(in.Byte() % (kMaxGap + 1));
  if (flags & 0x04) tail += " /GV" + std::to_string(in.Byte() % (kMaxGap + 1));
  if (flags & 0x08) {
    tail += (flags & 0x10) ? " /F+" : " /F";
    const int codes = 1 + in.Byte() % 8;
    for (int i = 0; i < codes; ++i) tail += Hex4(static_cast<uint16_t>(in.Word() | 1));
  }
  if (flags & 0x20) tail += " /A" + std::to_string(1 + in.Byte() % 255);
  if (flags & 0x40) tail += " /B";
  return tail;
}

// Every batch operation with its variants.
inline constexpr const char* kBatchOperations[] = {
    "/N",   "/R",   "/R0", "/V",  "/L",   "/LD",  "/I24", "/I32", "/I40", "/I48",
    "/I56", "/I64", "/T",  "/TM", "/TS",  "/T1",  "/T2",  "/T3",  "/T4",  "/T5",
    "/T6",  "/T7",  "/T8", "/T9", "/N/T", "/R/V", "/T/N", "/G?",
};

// What one whole run is given: the command tail and the platform's files and keys.
struct RunInput {
  std::string tail;
  FakePlatform platform;
};

// Batch: operation, option flags, the input font, maybe a second font (/O),
// maybe an existing output, then the /M keys that answer the overwrite question.
inline void DecodeBatchRun(const uint8_t* data, size_t size, RunInput& run) {
  InputReader in(data, size);
  const uint8_t operation = in.Byte();
  const uint8_t flags = in.Byte();
  const uint8_t files = in.Byte();
  constexpr size_t kOperationCount = sizeof kBatchOperations / sizeof kBatchOperations[0];
  run.tail = std::string(kInputName) + " /M " + kBatchOperations[operation % kOperationCount];
  run.tail += CommonOptions(in, flags);
  if (flags & 0x80) run.tail += " /X";
  run.platform.files[kInputName] = FontFrom(in);
  if (files & 0x01) {
    // The second name may also be the output's, which must be refused.
    const std::string second = (files & 0x02) ? "FONT.F0" : kSecondName;
    run.tail += " /O" + second;
    run.platform.files[second] = FontFrom(in);
  }
  if (files & 0x04) run.platform.files[(flags & 0x80) ? "KAZ" : "FONT.F0"] = in.Chunk(256);
  const Bytes keys = in.Rest(kMaxKeyBytes);
  run.platform.inputBytes.assign(keys.begin(), keys.end());
  run.tail += '\r';
}

// Editor: option flags, the font, maybe a second font, up to three macro files
// "tanuki" + letter, the shift-state script, then the /M key stream.
inline void DecodeEditorRun(const uint8_t* data, size_t size, RunInput& run) {
  InputReader in(data, size);
  const uint8_t flags = in.Byte();
  const uint8_t more = in.Byte();
  run.tail = std::string(kInputName) + " /E /M" + CommonOptions(in, flags);
  if (more & 0x01) run.tail += " /C" + std::to_string(33 + in.Byte() % 222);
  run.platform.files[kInputName] = FontFrom(in);
  if (more & 0x02) {
    run.tail += std::string(" /O") + kSecondName;
    run.platform.files[kSecondName] = FontFrom(in);
  }
  const int macroFiles = (more >> 2) % 4;
  for (int i = 0; i < macroFiles; ++i) {
    const char letter = static_cast<char>('A' + in.Byte() % 26);
    run.platform.files[std::string("tanuki") + letter] = in.Chunk(kMaxMacroFileBytes);
  }
  const Bytes shifts = in.Chunk(kMaxShiftStates);
  run.platform.shiftScript.assign(shifts.begin(), shifts.end());
  run.platform.shiftScript.push_back(kStopState);
  run.platform.shiftState = kStopState;
  const Bytes keys = in.Rest(kMaxKeyBytes);
  run.platform.inputBytes.assign(keys.begin(), keys.end());
  run.tail += '\r';
}

// Runs the decoded input; the exit code, or -1 when the run broke a rule every
// run keeps (an exit code of 0 or 1, the terminal put back).
inline int Run(RunInput& run) {
  const int code = RunMojikit(run.platform, run.tail);
  if ((code != 0 && code != 1) || run.platform.restores == 0) return -1;
  return code;
}

// mojikit-font import: a box size (or none), the layout, then the source's bytes.
struct ImportInput {
  std::optional<uint16_t> size;
  bool fullLayout = true;
  Bytes source;
};

inline ImportInput DecodeImport(const uint8_t* data, size_t size) {
  InputReader in(data, size);
  const uint8_t choice = in.Byte();
  ImportInput input;
  if (choice & 0x01) input.size = WidthFrom(choice >> 2);
  input.fullLayout = (choice & 0x02) == 0;
  input.source = in.Rest(kMaxFontBytes);
  return input;
}

// What is wrong with a parse of any tail: empty when it is sound.
inline std::string ParseFault(const ParseOutcome& p) {
  if (p.kind == ParseOutcome::Kind::Refused) {
    const std::string& m = p.message;
    return m.size() >= 2 && m.compare(m.size() - 2, 2, "\r\n") == 0 ? "" : "message not ended";
  }
  if (p.kind != ParseOutcome::Kind::Run) return "";
  const RunOptions& o = p.options;
  const auto nameFits = [](const std::string& n) { return n.size() >= 4; };
  if (!o.inputName.empty() && !nameFits(o.inputName)) return "input name length";
  if (o.hasSecondFile && !nameFits(o.secondName)) return "second name length";
  if (o.startGlyph < 1) return "start glyph";
  if (o.gapHorizontal && *o.gapHorizontal > kMaxGap) return "horizontal gap";
  if (o.gapVertical.kind == GapVertical::Kind::Value && o.gapVertical.value > kMaxGap) {
    return "vertical gap";
  }
  if (o.dotChar == 0 || o.dotChar == ' ' || o.dotChar == 255 || o.attribute == 0) return "dot";
  if (o.nameGiven && o.nameCodes[0] == 0) return "name codes";
  return "";
}

}  // namespace mojikit::fuzz
