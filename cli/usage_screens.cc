/*
 * Builds the fixed screens as strings and leaves the printing to the caller. One helper pads a
 * text to a given width and sets a bar on both sides, another joins such rows, and the edge
 * functions close the box, so the two usage screens differ only in their texts. The banner shares
 * the row helpers at a narrower width but draws its own plain edges. Padding counts one byte as
 * one column, which holds for code page 437 but would not for multi-byte text such as UTF-8.
 */
#include "cli/usage_screens.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace mojikit {
namespace {

// Code page 437 double-line frame.
constexpr char kTopLeft = '\xC9';
constexpr char kHorizontal = '\xCD';
constexpr char kTopRight = '\xBB';
constexpr char kVertical = '\xBA';
constexpr char kBottomLeft = '\xC8';
constexpr char kBottomRight = '\xBC';
constexpr std::string_view kLineEnd = "\r\n";

// Columns between the two bars; kUsageWidth adds the bars but not the line end. The /O row of the
// first screen fills all 72, so it gets no padding.
constexpr size_t kUsageInner = 72;
constexpr size_t kUsageWidth = kUsageInner + 2;
constexpr size_t kBannerInner = 60;

// Text longer than the frame is kept whole rather than cut, so a test sees it.
std::string FramedLine(std::string_view text, size_t inner) {
  std::string line(1, kVertical);
  line += text;
  // The sizes are unsigned, so without this test a text of 73 characters in a frame of 72 would
  // ask for a huge run of blanks instead of none.
  if (text.size() < inner) line.append(inner - text.size(), ' ');
  line += kVertical;
  line += kLineEnd;
  return line;
}

std::string FramedLines(std::initializer_list<std::string_view> texts, size_t inner) {
  std::string lines;
  for (std::string_view text : texts) lines += FramedLine(text, inner);
  return lines;
}

std::string UsageTopEdge() {
  std::string edge(1, kTopLeft);
  // The runs are counted by hand: 28 + 7 + 1 + 4 + 1 + 4 + 27 gives the 72 inner columns. Changing
  // a word or kUsageInner needs new counts here.
  edge.append(28, kHorizontal);
  edge += "MOJIKIT";
  edge += kHorizontal;
  edge += "help";
  edge += kHorizontal;
  edge += "list";
  edge.append(27, kHorizontal);
  edge += kTopRight;
  edge += kLineEnd;
  return edge;
}

// The version sits in the edge; the cursor stays at its end.
std::string UsageBottomEdge() {
  std::string edge(1, kBottomLeft);
  edge += "v.";
  edge += kHorizontal;
  edge += "2.0";
  // Fills what the label leaves: 7 characters are in place, so 74 - 1 - 7 adds 66 and the corner
  // makes 74. The label must stay short enough that this unsigned difference does not wrap.
  edge.append(kUsageWidth - 1 - edge.size(), kHorizontal);
  edge += kBottomRight;
  return edge;
}

std::string UsageBox(std::initializer_list<std::string_view> texts) {
  return UsageTopEdge() + FramedLines(texts, kUsageInner) + UsageBottomEdge();
}

}  // namespace

std::string BannerText() {
  std::string text(kLineEnd);
  text += kLineEnd;
  // The line end is made a string first because + does not join a string and a string_view before
  // C++26.
  text += kTopLeft + std::string(kBannerInner, kHorizontal) + kTopRight + std::string(kLineEnd);
  text += FramedLines(
      {
          "",
          "                    MOJIKIT  version 2.0",
          "",
          "  Turns the bitmap kanji fonts of KAZ into new fonts:",
          "  negative, flipped, rotated, enlarged, thick outlined,",
          "  and edits their characters dot by dot on the screen.",
          "",
          "           Always work on a copy of your font.",
          "",
      },
      kBannerInner);
  text += kBottomLeft + std::string(kBannerInner, kHorizontal) + kBottomRight;
  text += kLineEnd;
  text += kLineEnd;
  return text;
}

// The 22 texts and two edges take 24 rows, with no line end after the last. The range 1-6860 is
// typed out here and has to change together with kMaxStartGlyph.
std::string UsageScreen1() {
  return UsageBox({
      "  To those of you who use KAZ but have not found any new feature added.",
      "MOJIKIT K16X16.F00 /N<ntr>  will make a negative font called \"k16x16.f0\"",
      "MOJIKIT K16X16.F00 /R<ntr>  will rotate font left for vertical printing.",
      "           /R0<ntr> will not rotate chr #(2,3)28,33,36,37,44-59,104-107.",
      "MOJIKIT K16X16.F00 /E<ntr> edits font and writes to itself, not to some",
      " (needs a 50 rows screen)  other file name, so work on a COPY first.",
      "                           F1 gets you further help once there.",
      "MOJIKIT K16X16.F00 /E /S 5<ntr> edits starting on chr 5.  Range 1-6860.",
      "MOJIKIT K16X16.F00 /OK24X24.F00<ntr> Edits w/Overlay file.(^left,^right)",
      "MOJIKIT K16X16.F00 /V<ntr> flips down vertically.",
      "  Using the /B option will display a running number indicating the",
      "progress so far (6000-8000 to finish) and beep at the end.",
      "  If you leave K16x16.f00 alone but you rotate k24x24.f00 left, then you",
      "will edit the font on screen with K16x16.f00 and will seem normal as",
      "before, but it will print vertically on your printer.",
      "  If the file name you type is C:\\KZ\\k16x16.f00, then the corresponding",
      "k16x16.f0 file is also written to the same subdirectory KZ as well.",
      "  /X option makes output file name \"KAZ\" at current subdir or ramdrive.",
      "  When editing with /E, /A# changes character attribute,/C# the dot chr.",
      "  /M with edit enables macro file redirection: Chr(0) or chr(128) plus",
      "code for extended ascii.  Chr(26) ends it.",
      "          Type MOJIKIT /H<ntr> for additional features.",
  });
}

// The gap range 0-250 repeats kMaxGap in words, so both have to change together.
std::string UsageScreen2() {
  return UsageBox({
      "MOJIKIT K16X16.F00 /E /G?<ntr> tells you the current hori./verti. gaps",
      "                          between chrs and lines respectively.",
      "MOJIKIT K16X16.F00 /E /GH7<ntr> changes horizontal gap to 7(range 0-250)",
      "MOJIKIT K16X16.F00 /E /GV9<ntr> changes vertical gap to 9 (range 0-250).",
      "",
      "MOJIKIT K16X16.F00 /E /F 3f37 424e 3273<ntr> this changes the font name",
      "                      from \"shintai\" to \"shintaikai\" (rotate, mawaru)",
      " You must type \"/E\"   To find the hex code needed, in KAZ.EXE, type a",
      " for above options    kanji, then Get info control-K.  Up to 8 kanji.",
      "MOJIKIT K16X16.F00 /E /F 3273<ntr> appends 3273 to whatever was there.",
      "MOJIKIT K16X16.F00 /I 24<ntr> makes 16x16 into 24x24 font set.  See doc.",
      "MOJIKIT K16X16.F00 /T<ntr> makes it Thick outline (/Increase it 1st.).",
      "MOJIKIT K16X16.F00 /TM<ntr> moves chr down and right, then thick outline",
      "MOJIKIT K16X16.F00 /T#<ntr> for 3D effect on right bottom: # = 1 to 9.",
      "MOJIKIT K16X16.F00 /TS<ntr> moves, thick outline and shadow.",
      "  Combinations of /T options give various effects (/Increase it 1st).",
      "  All new fonts you Rotate, Negate etc adds a 3rd kanji code.",
      "MOJIKIT K16X16.F00 /L<ntr> enLarge files with holes so that it has the",
      "  same number of empty character boxes as other fonts (/LD stuffs dots).",
      "",
  });
}

}  // namespace mojikit
