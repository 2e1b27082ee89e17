// The keys only a terminal gives the editor: undo and redo, go to. Driven as
// key presses (no /M), as a terminal sends them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/go_to.h"
#include "editor/help_screen.h"
#include "editor/undo.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_screen.h"
#include "platform/terminal/text_screen.h"
#include "tests/editor_test_support.h"

namespace mojikit {
namespace {

using namespace editor_test;

const Bytes kStroke =
    GlyphOf(16, {"................", "..############..", "......#.........", "......#.........",
                 "......#.........", "......#.........", "......#.........", "......#.........",
                 "......#.........", "......#.........", "......#.........", "......#.........",
                 "......#.........", "......#.........", "................", "................"});

// Every kind of change of the grid is one step: undone, the glyph is as it
// was before it; redone, as after it.
struct ChangeCase {
  const char* name;
  std::vector<KeyWord> change;
  std::vector<KeyWord> before = {};  // steps of their own that set the change up
};

class UndoEachChange : public testing::TestWithParam<ChangeCase> {};

TEST_P(UndoEachChange, UndoneAndRedone) {
  const Bytes font = FontOf(16, {kStroke, PaperGlyph(16)});
  const ChangeCase& c = GetParam();
  const std::vector<KeyWord> start = Join({{kDown, kRight}, c.before});
  TypedRun before(font);
  ASSERT_EQ(before.Go(Join({start, {kF9, kF10}})), 0);
  TypedRun changed(font);
  ASSERT_EQ(changed.Go(Join({start, c.change, {kF10}})), 0);
  ASSERT_NE(changed.Glyph(1), before.Glyph(1)) << "the change changes nothing";

  TypedRun undone(font);
  ASSERT_EQ(undone.Go(Join({start, c.change, {kUndo, kF10}})), 0);
  EXPECT_EQ(undone.Glyph(1), before.Glyph(1));

  TypedRun redone(font);
  ASSERT_EQ(redone.Go(Join({start, c.change, {kUndo, kRedo, kF10}})), 0);
  EXPECT_EQ(redone.Glyph(1), changed.Glyph(1));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, UndoEachChange,
    testing::Values(ChangeCase{"Dot", {kIns}}, ChangeCase{"DotTakenAway", {kRight, kDel}},
                    ChangeCase{"InsertModeLine", {kAltS, kRight, kRight, kAltS, kAltS, kAltS}},
                    ChangeCase{"ShiftUp", {Ctrl('W')}}, ChangeCase{"ShiftRight", {Ctrl('D')}},
                    ChangeCase{"Italic", {Ctrl('F')}}, ChangeCase{"Turn", {kAltR}},
                    ChangeCase{"DoubleHeight", {kAltH}}, ChangeCase{"DoubleWidth", {kAltI}},
                    ChangeCase{"Mirror", {kAltM}}, ChangeCase{"SlotDrawn", {CtrlF(1)}},
                    ChangeCase{"SlotToggled", {CtrlF(9)}, {ShiftF(9), kIns}},
                    ChangeCase{"SlotLaidOver", {CtrlF(10)}, {ShiftF(10), Ctrl('W')}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Undo, ManyStepsBackAndForth) {
  TypedRun r(FontOf(16, {PaperGlyph(16)}));
  // Three dots, all taken back, two given again.
  ASSERT_EQ(r.Go({kIns, kRight, kIns, kRight, kIns, kUndo, kUndo, kUndo, kRedo, kRedo, kF10}), 0);
  EXPECT_EQ(r.Glyph(1)[0], "##..............");
}

TEST(Undo, NothingLeftSaysSoAndChangesNothing) {
  const Bytes font = FontOf(16, {kStroke});
  TypedRun r(font);
  ASSERT_EQ(r.Go({kUndo, kF2}), 0);
  EXPECT_EQ(r.Font(), font);
  // The view as the key after the second undo is waited for; then the keys
  // run out, which ends the run as a lost keyboard does.
  TypedRun s(font);
  ASSERT_EQ(s.Go({kIns, kUndo, kUndo}), 1);
  EXPECT_TRUE(s.Says("Nothing to undo.")) << s.Info();
}

TEST(Undo, ANewChangeDropsWhatCouldBeRedone) {
  TypedRun r(FontOf(16, {PaperGlyph(16)}));
  ASSERT_EQ(r.Go({kIns, kUndo, kRight, kIns, kRedo, kF10}), 0);
  EXPECT_EQ(r.Glyph(1)[0], ".#..............");
}

// A glyph keeps its history when it is left: coming back, the steps made
// before are still there, and the undone glyph is written when left again.
TEST(Undo, GlyphKeepsItsHistoryAcrossGlyphs) {
  const Bytes font = FontOf(16, {kStroke, kStroke});
  TypedRun r(font);
  ASSERT_EQ(r.Go({Ctrl('W'), kPgDn, kIns, kPgUp, kUndo, kPgDn, kF10}), 0);
  EXPECT_EQ(r.Glyph(1), PictureOf(16, kStroke));
  Picture second = PictureOf(16, kStroke);
  second[0][0] = '#';
  EXPECT_EQ(r.Glyph(2), second);
}

// The undone glyph is a change like any other: [+] shows, F2 drops it.
TEST(Undo, UndoneGlyphIsModified) {
  const Bytes font = FontOf(16, {kStroke, kStroke});
  TypedRun r(font);
  ASSERT_EQ(r.Go({Ctrl('W'), kPgDn, kPgUp, kUndo}), 1);
  EXPECT_TRUE(r.Modified());
  Picture shifted = PictureOf(16, kStroke);
  shifted.erase(shifted.begin());
  shifted.push_back(std::string(16, '.'));
  EXPECT_EQ(r.Glyph(1), shifted);  // written when glyph 1 was left; the undo not yet
}

// A drag is one step however many dots it paints; a click after it another.
TEST(Undo, DragIsOneStep) {
  const KeyWord mouse = FakePlatform::kMouseEvent;
  const auto at = [](MouseAction action, uint16_t column) {
    return MouseEvent{action, MouseButton::Left, CursorPos{0, column}};
  };
  TypedRun r(FontOf(16, {PaperGlyph(16)}));
  r.platform.mouseEvents = {at(MouseAction::Press, 1),  at(MouseAction::Motion, 2),
                            at(MouseAction::Motion, 3), at(MouseAction::Release, 3),
                            at(MouseAction::Press, 8),  at(MouseAction::Release, 8)};
  ASSERT_EQ(r.Go({kIns, mouse, mouse, mouse, mouse, mouse, mouse, kUndo, kF10}), 0);
  EXPECT_EQ(r.Glyph(1)[0], "####............");
  TypedRun s(FontOf(16, {PaperGlyph(16)}));
  s.platform.mouseEvents = {at(MouseAction::Press, 1),  at(MouseAction::Motion, 2),
                            at(MouseAction::Motion, 3), at(MouseAction::Release, 3),
                            at(MouseAction::Press, 8),  at(MouseAction::Release, 8)};
  ASSERT_EQ(s.Go({kIns, mouse, mouse, mouse, mouse, mouse, mouse, kUndo, kUndo, kF10}), 0);
  EXPECT_EQ(s.Glyph(1)[0], "#...............");
}

// A played macro is one step, and the terminal's keys are never recorded.
TEST(Undo, PlayedMacroIsOneStepAndUndoIsNotRecorded) {
  TypedRun r(FontOf(16, {PaperGlyph(16), PaperGlyph(16)}));
  ASSERT_EQ(r.Go({kAltL, kIns, kRight, kUndo, kIns, kRight, kIns, kAltL, kPgDn, kAltP, kAltK,
                  Chr('A'), kUndo, kF10}),
            0);
  EXPECT_EQ(r.Glyph(1)[0], ".##.............");
  EXPECT_EQ(r.Glyph(2)[0], std::string(16, '.'));  // the played edits undone at once
  // Ins, Right, Ins, Right, Ins recorded; the undo between them left out.
  const Bytes recorded = {0, kScanIns,   0, kScanRight, 0, kScanIns,
                          0, kScanRight, 0, kScanIns,   0, 0};
  EXPECT_EQ(r.platform.files.at("tanukiA"), recorded);
}

// Under /M the bytes of the keys keep the PC's meaning: none for Ctrl-Y and
// Ctrl-G, and Ctrl-Z (byte 26) ends the input.
TEST(Undo, KeyStreamKeepsThePcMeaning) {
  const Bytes font = FontOf(16, {kStroke});
  ToolRun r(font);
  ASSERT_EQ(r.Go({kIns, kRedo, kGoTo, Chr('#'), Chr('1'), kEnter, kF10}), 0);
  Picture dotted = PictureOf(16, kStroke);
  dotted[0][0] = '#';
  EXPECT_EQ(PictureOf(16, r.Glyph(16, 1)), dotted);
  EXPECT_TRUE(r.platform.view.info.ends_with(kFontName));
}

// What a key did, said on the terminal's status row until the next key.
struct MessageCase {
  const char* name;
  std::vector<KeyWord> keys;
  const char* says;  // "": the file name, no message
  bool changed;      // [+]
  int glyph = 2;
};

class StatusMessage : public testing::TestWithParam<MessageCase> {};

TEST_P(StatusMessage, SaysWhatTheKeyDid) {
  const MessageCase& c = GetParam();
  TypedRun r(PatternFont(16, 4));
  ASSERT_EQ(r.Go(c.keys, " /S2"), 1);  // the keys run out while the next is waited for
  EXPECT_TRUE(r.Says(c.says)) << r.Info();
  EXPECT_EQ(r.Modified(), c.changed) << r.Info();
  EXPECT_EQ(r.ShownGlyph(), c.glyph);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StatusMessage,
    testing::Values(
        MessageCase{"SlotStored", {ShiftF(3)}, "Slot 3 stored.", false},
        MessageCase{"BookmarkSet", {Alt(4)}, "Bookmark 4 set at glyph 2.", false},
        MessageCase{"BookmarkUsed", {Alt(4), kPgDn, Chr('4')}, "", false},
        MessageCase{"BookmarkNeverSet", {Chr('5')}, "Bookmark 5 is not set: Alt-5 sets it.", false},
        MessageCase{"WrittenByF9", {kF9}, "Glyph 2 written.", false},
        MessageCase{"WrittenByAStep", {kDel, kPgDn}, "Glyph 2 written.", false, 3},
        MessageCase{"StepWithoutChange", {kPgDn}, "", false, 3},
        MessageCase{"OnlyUntilTheNextKey", {kF9, kRight}, "", false},
        MessageCase{"F8TakesTheMarkAway", {kDel, kF8}, "", false},
        MessageCase{"AChangeAfterF8ShowsAgain", {kDel, kF8, kDel}, "", true},
        MessageCase{
            "F2AsksOnce", {kDel, kF2}, "F2 again leaves without writing the changes.", true},
        MessageCase{"AnotherKeyStays", {kDel, kF2, kRight}, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The keys that only asked or were refused are not recorded either: played
// back, they would leave the editor or jump to glyph 1.
TEST(StatusMessageRun, KeysTakenByTheTerminalAreNotRecorded) {
  TypedRun r(PatternFont(16, 4));
  ASSERT_EQ(r.Go({kAltL, kDel, kF2, Chr('7'), kRight, kAltL, kAltK, Chr('B'), kF10}), 0);
  const Bytes recorded = {0, kScanDel, 0, kScanRight, 0, 0};
  EXPECT_EQ(r.platform.files.at("tanukiB"), recorded);
}

TEST(StatusMessageRun, SecondF2LeavesWithoutWriting) {
  const Bytes font = PatternFont(16, 4);
  TypedRun r(font);
  ASSERT_EQ(r.Go({kDel, kF2, kF2}), 0);
  EXPECT_EQ(r.Font(), font);
  TypedRun unchanged(font);
  ASSERT_EQ(unchanged.Go({kF2}), 0);  // nothing to lose: no question
}

// Under /M the keys keep the PC's meaning: a digit of a bookmark never set
// goes to glyph 1, and no message is added.
TEST(StatusMessageRun, KeyStreamKeepsThePcMeaning) {
  ToolRun r(PatternFont(16, 4));
  ASSERT_EQ(r.Go({ShiftF(3), Ctrl('W'), Chr('5'), kF2}, " /S3"), 0);
  EXPECT_TRUE(r.platform.view.info.ends_with(kFontName)) << r.platform.view.info;
  EXPECT_NE(GlyphAt(r.Font(), 16, 3), GlyphAt(PatternFont(16, 4), 16, 3));  // written on the jump
}

// The preview's half blocks read back as dots: the glyph `index` of the
// rows (16 dots wide, a column between two glyphs).
Picture Decoded(const std::vector<std::string>& side, int index) {
  Picture dots(16, std::string(16, '.'));
  for (size_t r = 0; r < side.size(); ++r) {
    for (int c = 0; c < 16; ++c) {
      const auto block = static_cast<uint8_t>(side[r].at(static_cast<size_t>(17 * index + c)));
      if (block == 0xDF || block == 0xDB) dots[2 * r][c] = '#';
      if (block == 0xDC || block == 0xDB) dots[2 * r + 1][c] = '#';
    }
  }
  return dots;
}

// Beside the grid, the glyph at 1x between the glyphs before and after it,
// with every edit as soon as it is made.
TEST(Preview, HalfBlocksShowTheGlyphAndItsNeighbours) {
  const Bytes font = FontOf(16, {kStroke, PaperGlyph(16), GlyphOf(16, {"#", ".#"})});
  TypedRun r(font);
  ASSERT_EQ(r.Go({kPgDn}), 1);
  ASSERT_EQ(r.platform.view.side.size(), 8u);
  EXPECT_EQ(r.platform.view.side[0].size(), 3u * 16 + 2);
  EXPECT_EQ(Decoded(r.platform.view.side, 0), PictureOf(16, kStroke));
  EXPECT_EQ(Decoded(r.platform.view.side, 1), PictureOf(16, PaperGlyph(16)));
  EXPECT_EQ(Decoded(r.platform.view.side, 2), PictureOf(16, GlyphAt(font, 16, 3)));

  TypedRun edited(font);
  ASSERT_EQ(edited.Go({kPgDn, kDown, kIns, kRight, kIns}), 1);  // not captured yet
  Picture dots = PictureOf(16, PaperGlyph(16));
  dots[1][0] = dots[1][1] = '#';
  EXPECT_EQ(Decoded(edited.platform.view.side, 1), dots);
  // The first glyph has none before it, and under /M there is no preview.
  TypedRun first(font);
  ASSERT_EQ(first.Go({kIns}), 1);
  EXPECT_EQ(Decoded(first.platform.view.side, 1), PictureOf(16, PaperGlyph(16)));
  ToolRun headless(font);
  ASSERT_EQ(headless.Go({kIns}), 0);
  EXPECT_TRUE(headless.platform.view.side.empty());
}

// Paper, guide lines and ink in colours of their own: from the 256-colour set
// where the terminal has it, else the 16 colours.
TEST(SquareViewColours, ManyColoursWhereTheTerminalHasThem) {
  const auto sent = [](bool many) {
    TerminalControls controls;
    controls.manyColours = many;
    TerminalScreen screen(controls);
    screen.SetSize(24, 80);
    DotView view;
    view.width = 16;
    view.dotChar = kDefaultDot;
    view.cursor = {5, 5};
    screen.SetDotView(view);
    TextScreen page(50, 80);
    page.SetCursor({2, 2});
    page.WriteCell(kDefaultDot, 0x07);
    return screen.Update(page, "locks");
  };
  const std::string many = sent(true);
  for (const char* sgr :
       {"\x1b[0;38;5;16;48;5;231m", "\x1b[0;38;5;16;48;5;250m", "\x1b[0;38;5;16;48;5;16m"}) {
    EXPECT_NE(many.find(sgr), std::string::npos) << sgr;
  }
  EXPECT_EQ(many.find("\x1b[0;30;107m"), std::string::npos);
  const std::string sixteen = sent(false);
  EXPECT_NE(sixteen.find("\x1b[0;30;107m"), std::string::npos);
  EXPECT_EQ(sixteen.find("48;5;"), std::string::npos);
}

TEST(GlyphHistoryTest, StepsOfEachGlyphStayApart) {
  GlyphHistory h;
  const uint8_t a[] = {1}, b[] = {2}, c[] = {3};
  h.Look(64, a, 1);
  h.Look(96, c, 1);
  h.Look(64, b, 1);
  h.Look(64, b, 1);  // no change, no step
  EXPECT_EQ(h.Undo(96), std::nullopt);
  EXPECT_EQ(h.Undo(64), GlyphHistory::Picture{1});
  EXPECT_EQ(h.Undo(64), std::nullopt);
  EXPECT_EQ(h.Redo(64), GlyphHistory::Picture{2});
  EXPECT_EQ(h.Redo(64), std::nullopt);
}

// Go to: each way of naming a glyph, in a full-layout font of 300 glyphs.
struct GoToCase {
  const char* name;
  std::string typed;
  uint16_t glyph;  // 0: stays on glyph 1
  const char* note;
};

class GoToGlyph : public testing::TestWithParam<GoToCase> {};

TEST_P(GoToGlyph, GoesThereOrSaysWhy) {
  const GoToCase& c = GetParam();
  const Bytes font = FontOf(16, std::vector<Bytes>(300, PaperGlyph(16)));
  TypedRun r(font);
  ASSERT_EQ(r.Go(Join({{kIns, kGoTo}, Typed(c.typed), {kEnter}})), 1);
  EXPECT_EQ(r.ShownGlyph(), c.glyph == 0 ? 1 : c.glyph);
  EXPECT_TRUE(r.Says(c.note)) << r.Info();
  // The glyph left is written as PgDn writes it; one that stays is not.
  EXPECT_EQ(r.Glyph(1)[0][0], c.glyph == 0 ? '.' : '#');
}

INSTANTIATE_TEST_SUITE_P(
    Answers, GoToGlyph,
    testing::Values(
        GoToCase{"Number", "#250", 250, ""},
        GoToCase{"NumberPastTheEnd", "#301", 0, "This font has glyphs 1 to 300 only."},
        GoToCase{"JisCode", "2341", 221, ""}, GoToCase{"JisCodeWithPrefix", "0x2341", 221, ""},
        GoToCase{"FullWidthOfAscii", "A", 221, ""}, GoToCase{"UnicodePoint", "U+FF21", 221, ""},
        GoToCase{"UnicodeLowerCase", "u+ff21", 221, ""},
        GoToCase{"JisCodePastTheFont", "3441", 0, "This font has no glyph for JIS 3441."},
        GoToCase{"NoSuchCell", "0x2121x", 0, "Not a JIS code: 0x2121x"},
        GoToCase{"OutsideJis", "U+00E9", 0, "JIS X 0208 has no U+00E9."},
        GoToCase{"Gibberish", "hello", 0, "Type one character, U+XXXX, a JIS code or #number."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GoTo, EscapeGivesUpAndBackspaceTakesBack) {
  TypedRun r(PatternFont(16, 300));
  ASSERT_EQ(
      r.Go(Join(
          {{kGoTo, Chr('#'), Chr('9'), kEsc, kGoTo}, Typed("#29"), {Chr(kKeyBackspace), kEnter}})),
      1);
  EXPECT_EQ(r.ShownGlyph(), 2);
}

// A character no PC key gives comes as text, typed or pasted: 漢 is JIS 3441.
TEST(GoTo, TextTypedOrPasted) {
  TypedRun r(FontOf(16, std::vector<Bytes>(2000, PaperGlyph(16))));
  r.platform.typedText = U"漢";
  ASSERT_EQ(r.Go({kGoTo, FakePlatform::kTypedText, kEnter}), 1);
  EXPECT_EQ(r.ShownGlyph(), (0x34 - 0x21) * 94 + 33);
  // Outside the prompt such text is no key at all.
  TypedRun s(FontOf(16, {PaperGlyph(16)}));
  s.platform.typedText = U"漢";
  ASSERT_EQ(s.Go({FakePlatform::kTypedText, kIns, kF10}), 0);
  EXPECT_EQ(s.Glyph(1)[0], "#...............");
}

TEST(GoTo, DecoderKeepsTheCharacterOfNoKey) {
  const DecodedKey kanji = DecodeKey("漢", false);
  EXPECT_EQ(kanji.status, DecodeStatus::Ignored);
  EXPECT_EQ(kanji.length, 3u);
  EXPECT_EQ(kanji.text, U'漢');
  EXPECT_EQ(DecodeKey("a", false).text, 0u);
}

TEST(GoTo, PromptShowsWhatIsTyped) {
  TypedRun r(PatternFont(16, 3));
  ASSERT_EQ(r.Go({kGoTo, Chr('#'), Chr('2')}), 1);
  EXPECT_TRUE(r.Says("Go to (character, U+XXXX, JIS 3441, #number): #2_")) << r.Info();
}

// The characters of JIS X 0208 and a compact font's holes.
TEST(GoToAnswerTest, CharactersAndLayouts) {
  JisCharConverter chars;
  ASSERT_TRUE(chars.ok());
  EXPECT_EQ(JisOfCharacter(U'漢', chars), 0x3441);
  EXPECT_EQ(JisOfCharacter(U'龠', chars), 0x737E);
  EXPECT_EQ(std::get<uint32_t>(FindGoToGlyph("漢", true, 7802, chars)), (0x34 - 0x21) * 94u + 33);
  EXPECT_EQ(std::get<uint32_t>(FindGoToGlyph("蝮", true, 7802, chars)),
            (0x69 - 0x21) * 94u + (0x7D - 0x21) + 1);
  // Row 9 is a hole of the compact layout.
  EXPECT_EQ(std::get<std::string>(FindGoToGlyph("0x2921", false, 6874, chars)),
            "This font has no glyph for JIS 2921.");
}

// The help (F1) typed at a terminal: over the square view it is the
// platform's overlay and the page stays as it was, so that nothing of it is
// left when it closes; in the page view (F3) it is the text on the page.
std::string PageText(const FakePlatform& p) {
  const TextScreen& page = p.screen();
  std::string text;
  for (uint16_t r = 0; r < page.rows(); ++r) text += ScreenText(p, r, 0, page.columns()) + "\n";
  return text;
}

TEST(HelpOverTheSquareView, ShownOverThePageAndGoneWhole) {
  const Bytes font = PatternFont(16, 4);
  for (const bool square : {true, false}) {
    SCOPED_TRACE(square ? "square view" : "page view");
    // The keys run out while the help waits: the run ends with it shown.
    TypedRun open(font);
    open.platform.squareView = square;
    open.Go({kRight, kIns, kAltC, kF1});
    TypedRun without(font);
    without.platform.squareView = square;
    without.Go({kRight, kIns, kAltC});
    EXPECT_EQ(open.code, without.code);
    EXPECT_EQ(open.platform.view.overlay.empty(), !square);
    if (square) {
      EXPECT_EQ(open.platform.view.overlay, HelpOverlay());
      EXPECT_EQ(PageText(open.platform), PageText(without.platform));
    } else {
      EXPECT_EQ(ScreenText(open.platform, 20, 0, 77), HelpText().substr(20 * 79, 77));
    }
    // Closed by a key without a meaning: the view as if F1 was never typed.
    TypedRun closed(font);
    closed.platform.squareView = square;
    closed.Go({kRight, kIns, kAltC, kF1, Chr('q')});
    EXPECT_EQ(closed.code, without.code);
    EXPECT_TRUE(closed.platform.view.overlay.empty());
    if (square) {
      EXPECT_EQ(PageText(closed.platform), PageText(without.platform));
    }
    EXPECT_EQ(closed.platform.view.info, without.platform.view.info);
  }
}

// Every row of the overlay is 80 columns, framed, and 22 of them leave the
// two status rows of 80 x 24 free.
TEST(HelpOverTheSquareView, FitsEightyByTwentyFourWithTheStatusRows) {
  const std::vector<std::string>& help = HelpOverlay();
  ASSERT_EQ(help.size(), 22u);
  for (size_t r = 0; r < help.size(); ++r) {
    ASSERT_EQ(help[r].size(), 80u) << r;
    const std::string edge = r == 0 ? "\xDA\xBF" : r == 21 ? "\xC0\xD9" : "\xB3\xB3";
    EXPECT_EQ(help[r].front(), edge[0]) << r;
    EXPECT_EQ(help[r].back(), edge[1]) << r;
    // A text cut at the frame would end right at it, without a blank.
    if (r != 0 && r != 21) {
      EXPECT_EQ(help[r][39], ' ') << r;
      EXPECT_EQ(help[r][78], ' ') << r;
    }
  }
}

// The help's keys are recorded as they are in the page view and under /M:
// F1 and the key that closes it; played back, the macro does the same.
TEST(HelpOverTheSquareView, RecordedAsInThePageView) {
  const Bytes font = PatternFont(16, 4);
  std::vector<Bytes> recorded;
  for (const bool square : {true, false}) {
    TypedRun r(font);
    r.platform.squareView = square;
    ASSERT_EQ(r.Go({kAltL, kF1, kIns, kAltL, kAltK, Chr('B'), kF10}), 0);
    recorded.push_back(r.platform.files.at("tanukiB"));
  }
  EXPECT_EQ(recorded[0], recorded[1]);
  EXPECT_EQ(recorded[0], (Bytes{0, kScanF1, 0, kScanIns, 0, 0}));
}

// The key that closes the help is done as any key typed: the terminal's own
// keys too, and they stay out of a recording.
TEST(HelpOverTheSquareView, TheTerminalsKeysCloseItAndAreDone) {
  const Bytes font = PatternFont(16, 4);
  TypedRun undone(font);
  ASSERT_EQ(undone.Go({kIns, kF1, kUndo, kF10}), 0);
  EXPECT_EQ(undone.Font(), font);
  TypedRun bookmark(font);
  bookmark.Go({kF1, Chr('4')});
  EXPECT_TRUE(bookmark.Says("Bookmark 4 is not set: Alt-4 sets it.")) << bookmark.Info();
  EXPECT_EQ(bookmark.ShownGlyph(), 1);
  TypedRun recorded(font);
  ASSERT_EQ(recorded.Go({kAltL, kF1, kUndo, kIns, kAltL, kAltK, Chr('B'), kF10}), 0);
  EXPECT_EQ(recorded.platform.files.at("tanukiB"), (Bytes{0, kScanF1, 0, kScanIns, 0, 0}));
}

}  // namespace
}  // namespace mojikit
