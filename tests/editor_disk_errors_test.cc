// The editor's reads and writes of the font when the file service fails: a
// failed write keeps the edit and says so, leaving with it fails the run, a
// glyph that cannot be read shows paper, and positions are 64-bit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/navigation.h"
#include "tests/editor_test_support.h"

namespace mojikit::editor_test {
namespace {

using Kind = InjectedFault::Kind;

constexpr const char* kUnwrittenGlyph1 = "These glyphs were not written to the font file: 1\r\n";
constexpr const char* kUnwrittenHeader = "The header edits were not written to the font file.\r\n";

std::string ShownNumber(const ToolRun& r) { return ScreenText(r.platform, 16, 0, 5); }

// The number (from 1) of the `nth` call of `service` to the font in a run
// of `keys` without faults.
size_t CallNumber(const Bytes& font, const std::vector<KeyWord>& keys, FileService service, int nth,
                  const std::string& options = "") {
  ToolRun clean(font);
  clean.Go(keys, options);
  for (size_t i = 0; i < clean.platform.fileCalls.size(); ++i) {
    const FileCall& c = clean.platform.fileCalls[i];
    if (c.service == service && c.name == kFontName && --nth == 0) return i + 1;
  }
  ADD_FAILURE() << "no such call";
  return 0;
}

// Del on glyph 1's ink, then a PgDn whose commit fails; the next PgDn commits again.
TEST(EditorWriteFailure, GlyphStaysCurrentAndModifiedUntilTheNextCommitWritesIt) {
  struct Case {
    const char* name;
    FileService service;  // of the first commit
    Kind kind;
    uint16_t error;
    char letter;  // after "Disk error "
  };
  const Case cases[] = {
      {"full disk", FileService::Write, Kind::Error, kDosDiskFull, '@'},
      {"short write", FileService::Write, Kind::NoBytes, 0, '@'},
      {"I/O error after half", FileService::Write, Kind::HalfThenError, kDosGeneralFailure, '_'},
      {"seek fails", FileService::Seek, Kind::Error, kDosInvalidHandle, 'F'},
  };
  const Bytes font = PatternFont(16, 3);
  const std::vector<KeyWord> keys = {kDel, kPgDn, kPgDn, kF2};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t write = CallNumber(font, keys, FileService::Write, 1);
    ToolRun r(font);
    r.platform.fault =
        InjectedFault{c.service == FileService::Write ? write : write - 1, c.kind, c.error};
    ASSERT_EQ(r.platform.fileCalls.size(), 0u);
    ToolRun clean(font);
    clean.Go(keys);
    EXPECT_EQ(r.Go(keys), 0);
    EXPECT_EQ(r.platform.errorText, "");
    // The failed step stayed on glyph 1, so the second PgDn ends on glyph 2.
    EXPECT_EQ(ShownNumber(r), "    2");
    EXPECT_EQ(ShownNumber(clean), "    3");
    EXPECT_NE(r.platform.normalText.find(std::string("Disk error ") + c.letter), std::string::npos);
    EXPECT_GT(r.platform.beeps, clean.platform.beeps);
    EXPECT_EQ(r.Glyph(16, 1), clean.Glyph(16, 1));
    EXPECT_NE(r.Glyph(16, 1), GlyphAt(font, 16, 1));
  }
}

// Leaving while the font lacks an edit restores the screen, names the glyph
// on standard error and ends with exit code 1.
TEST(EditorWriteFailure, LeavingWithAnUnwrittenGlyphSaysWhichAndFails) {
  struct Case {
    const char* name;
    std::vector<KeyWord> keys;
    int failingWrite;  // which write to the font fails
  };
  const Case cases[] = {
      {"F10, its own commit failing", {kDel, kF10}, 1},
      {"F2 after a failed step", {kDel, kPgDn, kF2}, 1},
      {"end of the keys after a failed step", {kDel, kPgDn}, 1},
      {"F9 failing, then F2", {kDel, kF9, kF2}, 1},
  };
  const Bytes font = PatternFont(16, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolRun r(font);
    r.platform.fault = InjectedFault{CallNumber(font, c.keys, FileService::Write, c.failingWrite),
                                     Kind::Error, kDosDiskFull};
    EXPECT_EQ(r.Go(c.keys), 1);
    EXPECT_EQ(r.platform.errorText, kUnwrittenGlyph1);
    EXPECT_EQ(r.platform.normalText.find("Bye."), std::string::npos);
    EXPECT_FALSE(r.platform.fullScreen);
    EXPECT_EQ(r.Font(), font);
    EXPECT_EQ(r.platform.OpenHandles(), 0u);
  }
}

// The header edits of /GV are written at start; a failure there is shown,
// tried again with the next commit, and told when leaving without one.
TEST(EditorWriteFailure, FailedHeaderWriteIsShownRetriedAndTold) {
  const Bytes font = PatternFont(16, 3);
  const std::vector<KeyWord> leave = {kF2};
  const std::vector<KeyWord> commit = {kDel, kPgDn, kF2};
  {
    ToolRun r(font);
    r.platform.fault =
        InjectedFault{CallNumber(font, leave, FileService::Write, 1, " /GV 9"), Kind::Error, 31};
    EXPECT_EQ(r.Go(leave, " /GV 9"), 1);
    EXPECT_NE(r.platform.normalText.find("Disk error _"), std::string::npos);
    EXPECT_EQ(r.platform.errorText, kUnwrittenHeader);
    EXPECT_EQ(r.Font(), font);
  }
  {
    ToolRun r(font);
    r.platform.fault =
        InjectedFault{CallNumber(font, commit, FileService::Write, 1, " /GV 9"), Kind::Error, 31};
    EXPECT_EQ(r.Go(commit, " /GV 9"), 0);
    EXPECT_EQ(r.platform.errorText, "");
    EXPECT_EQ(HeaderWord(*reinterpret_cast<const FontHeader*>(r.Font().data()), 0x38), 9);
    EXPECT_NE(r.Glyph(16, 1), GlyphAt(font, 16, 1));
  }
}

// A macro file that is one of the open fonts, through a link: saving would
// empty it, loading would read the font as keys. Refused as access denied.
TEST(EditorMacroFiles, FileThatIsAnOpenFontIsRefused) {
  const Bytes font = PatternFont(16, 3);
  const Bytes second = PatternFont(16, 2);
  ToolRun r(font);
  r.platform.files["SEC.F00"] = second;
  r.platform.links["tanukiA"] = kFontName;
  r.platform.links["tanukiB"] = "SEC.F00";
  const std::vector<KeyWord> keys = {kAltL, kDel,     kAltL, kAltK,     Chr('A'),
                                     kAltK, Chr('B'), kAltK, Ctrl('A'), kF2};
  EXPECT_EQ(r.Go(keys, " /OSEC.F00"), 0);
  const std::string& text = r.platform.normalText;
  size_t refusals = 0;
  for (size_t at = text.find("Disk error E"); at != std::string::npos;
       at = text.find("Disk error E", at + 1)) {
    ++refusals;
  }
  EXPECT_EQ(refusals, 3u);
  EXPECT_EQ(r.Font(), font);
  EXPECT_EQ(r.platform.files.at("SEC.F00"), second);
}

// A glyph whose read fails shows paper and says so; what the failed read
// delivered, and the glyph shown before, stay off the screen.
TEST(EditorReadFailure, GlyphShowsPaperAndTheMessageLineSaysWhy) {
  const Bytes font = PatternFont(16, 3);
  const std::vector<KeyWord> keys = {kPgDn};  // the header, a probe, glyph 1, glyph 2
  for (const Kind kind : {Kind::Error, Kind::HalfThenError}) {
    ToolRun r(font);
    r.platform.fault =
        InjectedFault{CallNumber(font, keys, FileService::Read, 4), kind, kDosGeneralFailure};
    EXPECT_EQ(r.Go(keys), 0);
    EXPECT_EQ(r.Screen(16), PictureOf(16, PaperGlyph(16)));
    EXPECT_EQ(ScreenText(r.platform, 16, 0, 12), "Disk error _");
    EXPECT_EQ(r.Font(), font);
  }
}

// The last glyph of the second font, cut short by the end of its file: the
// part it lacks is paper, not the glyph shown before.
TEST(EditorSecondFont, ShortLastGlyphIsPaperPastTheEnd) {
  EditorFixture f(PatternFont(16, 2), 16);
  const Bytes whole = GlyphOf(16, {"################", "################"});
  Bytes second = FontOf(16, {whole});
  const Bytes part(4, 0x00);  // the first two rows of glyph 2, all ink
  second.insert(second.end(), part.begin(), part.end());
  f.AddSecondFont(second, 16);
  StepSecondFont(f.ed(), StepDirection::Forward);  // glyph 2
  Picture expected(16, std::string(16, '.'));
  expected[0] = expected[1] = std::string(16, '#');
  EXPECT_EQ(f.Screen(), expected);
  Bytes shown(f.run.buffers.work.bytes, f.run.buffers.work.bytes + 32);
  Bytes paperTail(32, kPaperByte);
  std::fill_n(paperTail.begin(), 4, 0x00);
  EXPECT_EQ(shown, paperTail);
}

// Positions past 4 GiB reach the file as they are: a code-row step from just
// under 4 GiB, then a write there.
TEST(EditorPositions, StepsAndWritesPastFourGibibytes) {
  EditorFixture f(PatternFont(16, 2), 16);
  GlyphFile& in = f.font();
  constexpr uint64_t kStart = 0xFFFF'FFC0;
  in.position = kStart;
  in.glyphNumber = 2000;
  ASSERT_TRUE(StepGlyphs(f.ed(), 94, StepDirection::Forward));
  EXPECT_EQ(in.position, kStart + 94 * 32);
  f.ed().flags.glyphModified = true;
  f.platform.diskCapacity = 4096;  // the fake holds no file that large
  EXPECT_FALSE(WriteGlyph(f.ed()));
  ASSERT_FALSE(f.platform.seekOffsets.empty());
  EXPECT_EQ(f.platform.seekOffsets.back(), kStart + 94 * 32);
  StoreBookmark(f.ed(), 1);
  EXPECT_EQ(f.ed().bookmarks[0].position, kStart + 94 * 32);
}

}  // namespace
}  // namespace mojikit::editor_test
