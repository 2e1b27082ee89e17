/*
 * Feeds whole command tails, as text ended by a carriage return, to ParseCommandLine and compares
 * the outcome with what a table expects. An accepted tail must give a complete RunOptions record,
 * built by applying a small function to the defaults, so a field changed by accident fails as
 * well. A refused tail must give one particular message and untouched defaults, and a tail that
 * asks for help or says nothing must pick a usage screen. Parsing runs from left to right, so many
 * cases turn on order: which option came last, and what an earlier one left behind.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/option_messages.h"

namespace mojikit {

// Readable failures: name every field that a case may set.
void PrintTo(const RunOptions& o, std::ostream* os) {
  *os << "{input=\"" << o.inputName << "\" second=\"" << o.secondName << "\"/" << o.hasSecondFile
      << " op=" << static_cast<int>(o.operation) << std::hex << " mark=" << o.operationMark
      << " r0=" << o.rotateExceptions << " move=" << o.thickMove << " shadow=" << o.thickShadow
      << " depth=" << int{o.thickDepth} << std::dec << " inc=" << o.increaseSize
      << " ink=" << (o.enlargeFill == EnlargeFill::Ink) << std::hex << " codes=";
  // std::hex is still in force here, so the codes print in the base they are typed in after /F;
  // the next statement returns to decimal.
  for (uint16_t c : o.nameCodes) *os << c << ",";
  *os << std::dec << " given=" << o.nameGiven << " append=" << o.appendName
      << " gv=" << static_cast<int>(o.gapVertical.kind) << ":" << o.gapVertical.value
      << " gh=" << (o.gapHorizontal ? int{*o.gapHorizontal} : -1) << " start=" << o.startGlyph
      << " code=" << std::hex << (o.startCode ? int{*o.startCode} : -1) << std::dec
      << " attr=" << int{o.attribute} << " dot=" << int{o.dotChar} << " keys=" << o.keysFromInput
      << " fixed=" << o.fixedOutputName << " progress=" << o.progress << "}";
}

namespace {

using Kind = ParseOutcome::Kind;
using namespace test;  // the refusal messages

// Far beyond the 98 characters DOS had room for; the system sets the limit.
const std::string kLongName(1000, 'K');

// One tail and the record it must produce. The tables hold lambdas without captures, since only
// those convert to the plain function pointer used here.
struct AcceptedCase {
  // Also becomes the test's name suffix, so it must be unique within its table and hold only
  // letters, digits and underscores.
  const char* label;
  // The carriage return is part of the tail and is written out in the cases, because what lies
  // past it, or its absence, is itself under test.
  std::string tail;
  void (*expect)(RunOptions&);  // turns the defaults into the expected record
};

// GoogleTest finds this through argument-dependent lookup and prints the label; otherwise a
// failing case would appear as a dump of the struct's bytes.
void PrintTo(const AcceptedCase& c, std::ostream* os) { *os << c.label; }

class AcceptedTail : public testing::TestWithParam<AcceptedCase> {};

// Starts from default options and lets the case change them, so a case names just the fields its
// tail affects.
TEST_P(AcceptedTail, FillsRunOptions) {
  const AcceptedCase& c = GetParam();
  RunOptions expected;
  c.expect(expected);
  const ParseOutcome outcome = ParseCommandLine(c.tail);
  // Stops at a refusal, printing its message, since comparing the options after that would only
  // add a second, misleading failure.
  ASSERT_EQ(outcome.kind, Kind::Run) << outcome.message;
  EXPECT_EQ(outcome.options, expected);
  EXPECT_EQ(outcome.message, "");
}

// Has the signature of AcceptedCase::expect, so tails whose whole effect is /N pass it directly.
void Negative(RunOptions& o) {
  o.operation = Operation::Negate;
  o.operationMark = kMarkNegate;
}

// The mark is a parameter because it depends on the form of /T that came last: plain and /TM give
// kMarkThick, /TS gives kMarkShadow and a digit gives kMarkDepth.
void Thick(RunOptions& o, uint16_t mark) {
  o.operation = Operation::Thick;
  o.operationMark = mark;
}

// The operation and its mark are separate fields: the last operation letter decides the first,
// while the second changes only with letters that have a mark. Letters count in either case, and a
// hyphen opens an option as a slash does.
INSTANTIATE_TEST_SUITE_P(
    Operations, AcceptedTail,
    testing::Values(AcceptedCase{"NegateAfterName", "K16X16.F00 /N\r",
                                 [](RunOptions& o) {
                                   o.inputName = "K16X16.F00";
                                   Negative(o);
                                 }},
                    AcceptedCase{"HyphenAndLowerCase", "-n\r", Negative},
                    AcceptedCase{"SlashLowerCase", "/n\r", Negative},
                    AcceptedCase{"NameAfterOptions", "/N FONT.F00\r",
                                 [](RunOptions& o) {
                                   o.inputName = "FONT.F00";
                                   Negative(o);
                                 }},
                    AcceptedCase{"OptionsWithoutBlanks", "/N/B/X\r",
                                 [](RunOptions& o) {
                                   // /N, /B and /X take no argument, so the slash right after the
                                   // letter opens the next option. Inside a file name a slash does
                                   // not do this.
                                   Negative(o);
                                   o.progress = true;
                                   o.fixedOutputName = true;
                                 }},
                    AcceptedCase{"TabsAndControlCharsSeparate", "\tFONT.F00\x01/E\x1F-m\r",
                                 [](RunOptions& o) {
                                   // Bytes 01 and 1F separate words just as a blank or tab does,
                                   // so the name ends before 01 and /E ends before 1F.
                                   o.inputName = "FONT.F00";
                                   o.operation = Operation::Edit;
                                   o.keysFromInput = true;
                                 }},
                    AcceptedCase{"FlipSetsItsMark", "/v\r",
                                 [](RunOptions& o) {
                                   o.operation = Operation::Flip;
                                   o.operationMark = kMarkFlip;
                                 }},
                    AcceptedCase{"LastLetterWinsButMarkStays", "/N /R\r",
                                 [](RunOptions& o) {
                                   // Order matters in this expectation: Negative sets both fields,
                                   // then only the operation is replaced. Plain /R has no mark of
                                   // its own and leaves kMarkNegate standing.
                                   Negative(o);
                                   o.operation = Operation::Rotate;
                                 }},
                    AcceptedCase{"PlainRotateHasNoMark", "/R\r",
                                 [](RunOptions& o) { o.operation = Operation::Rotate; }},
                    AcceptedCase{"RotateExceptionsSurviveLaterRotate", "/R0 /R\r",
                                 [](RunOptions& o) {
                                   // The second /R selects rotation again but clears neither the
                                   // exceptions flag nor the mark that /R0 set.
                                   o.operation = Operation::Rotate;
                                   o.rotateExceptions = true;
                                   o.operationMark = kMarkRotateExceptions;
                                 }},
                    AcceptedCase{"EnlargePaper", "/L\r",
                                 [](RunOptions& o) { o.operation = Operation::Enlarge; }},
                    AcceptedCase{"EnlargeInkLowerCase", "/ld\r",
                                 [](RunOptions& o) {
                                   o.operation = Operation::Enlarge;
                                   o.enlargeFill = EnlargeFill::Ink;
                                 }},
                    AcceptedCase{"EnlargeInkKeptByPlainL", "/LD /L\r",
                                 [](RunOptions& o) {
                                   // Plain /L selects the operation without resetting the fill, so
                                   // the ink chosen by /LD stays.
                                   o.operation = Operation::Enlarge;
                                   o.enlargeFill = EnlargeFill::Ink;
                                 }},
                    AcceptedCase{"Increase24", "/I 24\r",
                                 [](RunOptions& o) {
                                   o.operation = Operation::Increase;
                                   o.increaseSize = 24;
                                 }},
                    AcceptedCase{"Increase56", "/I56\r",
                                 [](RunOptions& o) {
                                   // The blank between the letter and its number is optional.
                                   o.operation = Operation::Increase;
                                   o.increaseSize = 56;
                                 }},
                    AcceptedCase{"Increase64", "/I 6,4\r",
                                 [](RunOptions& o) {
                                   // Commas are skipped between digits, so 6,4 reads as 64 and
                                   // passes the check on the allowed sizes.
                                   o.operation = Operation::Increase;
                                   o.increaseSize = 64;
                                 }},
                    AcceptedCase{"TextAfterCarriageReturnIgnored", "/N\r/Q AB",
                                 [](RunOptions& o) { Negative(o); }},
                    AcceptedCase{"MissingCarriageReturnEndsAtText", "/T",
                                 [](RunOptions& o) { Thick(o, kMarkThick); }}),
    [](const auto& info) { return std::string(info.param.label); });

// The byte right after /T picks the variant: M, S or a digit from 1 to 9, and a separator or the
// end means plain. Repeated /T options add up: move, shadow and depth stay set, a new digit
// replaces the depth, and the mark follows the last form. In "/T /N" the blank only ends /T, so /N
// is still read as an option and nothing of the thickening remains.
INSTANTIATE_TEST_SUITE_P(
    ThickVariants, AcceptedTail,
    testing::Values(AcceptedCase{"Plain", "/T\r", [](RunOptions& o) { Thick(o, kMarkThick); }},
                    AcceptedCase{"BlankAfterTIsNotConsumed", "/T /N\r", Negative},
                    AcceptedCase{"Move", "/tm\r",
                                 [](RunOptions& o) {
                                   Thick(o, kMarkThick);
                                   o.thickMove = true;
                                 }},
                    AcceptedCase{"Shadow", "/Ts\r",
                                 [](RunOptions& o) {
                                   // Shadow switches on the move flag too, so code that reads the
                                   // record sees both set.
                                   Thick(o, kMarkShadow);
                                   o.thickMove = true;
                                   o.thickShadow = true;
                                 }},
                    AcceptedCase{"Depth", "/T9\r",
                                 [](RunOptions& o) {
                                   Thick(o, kMarkDepth);
                                   o.thickDepth = 9;
                                 }},
                    AcceptedCase{"ShadowThenDepthAddUp", "/TS /T3\r",
                                 [](RunOptions& o) {
                                   // /TS leaves move and shadow set, then /T3 adds depth 3; only
                                   // the mark is overwritten, going from kMarkShadow to
                                   // kMarkDepth.
                                   Thick(o, kMarkDepth);
                                   o.thickMove = true;
                                   o.thickShadow = true;
                                   o.thickDepth = 3;
                                 }},
                    AcceptedCase{"LaterDepthReplaces", "/T3/T5\r",
                                 [](RunOptions& o) {
                                   // The digit completes /T3, so the slash behind it opens a new
                                   // option. Without the digit, as in "/T/N", the slash would be
                                   // taken for the variant and refused.
                                   Thick(o, kMarkDepth);
                                   o.thickDepth = 5;
                                 }},
                    AcceptedCase{"PlainTKeepsDepthTakesMark", "/T3 /T\r",
                                 [](RunOptions& o) {
                                   // A plain /T takes the mark back to kMarkThick yet keeps depth
                                   // 3, so the mark alone does not tell whether a depth was given.
                                   Thick(o, kMarkThick);
                                   o.thickDepth = 3;
                                 }},
                    AcceptedCase{"DepthThenMoveKeepsDepth", "/T2 /TM\r",
                                 [](RunOptions& o) {
                                   Thick(o, kMarkThick);
                                   o.thickDepth = 2;
                                   o.thickMove = true;
                                 }}),
    [](const auto& info) { return std::string(info.param.label); });

// A number may follow its letter directly or after blanks and tabs, may have leading zeros, and
// skips commas once a digit has come: "1,,2," is 12. The two forms of /S exclude each other, the
// later one putting the earlier one's field back to its default. Repeated /A and /C keep the last
// value.
INSTANTIATE_TEST_SUITE_P(
    Numbers, AcceptedTail,
    testing::Values(
        AcceptedCase{"StartWithComma", "/S 6,860\r", [](RunOptions& o) { o.startGlyph = 6860; }},
        AcceptedCase{"StartTrailingComma", "/S 5,\r", [](RunOptions& o) { o.startGlyph = 5; }},
        AcceptedCase{"StartManyCommas", "/S 1,,2,\r", [](RunOptions& o) { o.startGlyph = 12; }},
        AcceptedCase{"StartAfterTab", "/S\t 1\r", [](RunOptions& o) { o.startGlyph = 1; }},
        // The font, not yet open, sets the highest: the editor checks it.
        AcceptedCase{"StartAboveCompactRange", "/S 6861\r",
                     [](RunOptions& o) { o.startGlyph = 6861; }},
        AcceptedCase{"StartLargestNumber", "/S 65535\r",
                     [](RunOptions& o) { o.startGlyph = 65535; }},
        AcceptedCase{"StartJisCode", "/S 0x3441\r", [](RunOptions& o) { o.startCode = 0x3441; }},
        AcceptedCase{"StartJisCodeAnyCase", "/S0X7e7E\r",
                     [](RunOptions& o) { o.startCode = 0x7E7E; }},
        AcceptedCase{"StartJisCodeFirstCell", "/S 0x2121/B\r",
                     [](RunOptions& o) {
                       // 2121 is the lowest code accepted, row 1 and cell 1, as both bytes start
                       // at 21. The slash after the fourth digit ends the code and opens /B.
                       o.startCode = 0x2121;
                       o.progress = true;
                     }},
        AcceptedCase{"StartNumberAfterCode", "/S 0x3441 /S 7\r",
                     [](RunOptions& o) { o.startGlyph = 7; }},
        AcceptedCase{"StartCodeAfterNumber", "/S 7 /S 0x3441\r",
                     [](RunOptions& o) { o.startCode = 0x3441; }},
        AcceptedCase{"ManyLeadingZeros", "/S 000000000000000000007\r",
                     [](RunOptions& o) { o.startGlyph = 7; }},
        AcceptedCase{"NumberEndsAtNextOption", "/S 12/B\r",
                     [](RunOptions& o) {
                       o.startGlyph = 12;
                       o.progress = true;
                     }},
        AcceptedCase{"NumberEndsAtNameToken", "/S 12FONT.F00\r",
                     [](RunOptions& o) {
                       // The first character that is neither digit nor comma ends the number and
                       // is not lost: F begins the file name although no blank stands before it.
                       o.startGlyph = 12;
                       o.inputName = "FONT.F00";
                     }},
        AcceptedCase{"AttributeLimits", "/A 1 /a 255\r", [](RunOptions& o) { o.attribute = 255; }},
        AcceptedCase{"DotCharFullBlock", "/C 219\r", [](RunOptions& o) { o.dotChar = 0xDB; }},
        AcceptedCase{"DotCharNeighboursOfBlank", "/C 31 /C 33\r",
                     [](RunOptions& o) { o.dotChar = 33; }},
        AcceptedCase{"DotCharHighest", "/C 254\r", [](RunOptions& o) { o.dotChar = 254; }},
        AcceptedCase{"GapVerticalLimit", "/GV 250\r",
                     [](RunOptions& o) {
                       // 250 is the highest gap accepted; 251 is refused for both directions.
                       o.gapVertical = {GapVertical::Kind::Value, 250};
                     }},
        AcceptedCase{"GapHorizontalZeroLowerCase", "/gh0\r",
                     [](RunOptions& o) { o.gapHorizontal = 0; }},
        AcceptedCase{"GapReport", "/G?\r",
                     [](RunOptions& o) {
                       o.gapVertical = {GapVertical::Kind::Report, 0};
                     }},
        AcceptedCase{"ReportReplacesValue", "/GV 9 /G?\r",
                     [](RunOptions& o) {
                       // The report request replaces kind and value together, so the earlier 9
                       // must not linger in the record.
                       o.gapVertical = {GapVertical::Kind::Report, 0};
                     }},
        AcceptedCase{"ValueReplacesReport", "/G? /GV 9\r",
                     [](RunOptions& o) {
                       o.gapVertical = {GapVertical::Kind::Value, 9};
                     }},
        AcceptedCase{"BothGaps", "/GH 7 /GV 9\r",
                     [](RunOptions& o) {
                       // The two gaps are stored apart and neither resets the other. The
                       // horizontal one is empty until given, which keeps a gap of 0 distinct from
                       // no /GH.
                       o.gapHorizontal = 7;
                       o.gapVertical = {GapVertical::Kind::Value, 9};
                     }}),
    [](const auto& info) { return std::string(info.param.label); });

// After /F, hex digits are gathered four to a code with blanks skipped, until eight codes are read
// or a character is no hex digit. Codes are written over the list from its first entry, and the
// list is not cleared beforehand.
INSTANTIATE_TEST_SUITE_P(
    FontNameCodes, AcceptedTail,
    testing::Values(AcceptedCase{"BlanksInsideCodes", "/F 3f 37 42 4e\r",
                                 [](RunOptions& o) {
                                   // Blanks do not end a code: 3f 37 42 4e pairs up as 3F37 and
                                   // 424E.
                                   o.nameGiven = true;
                                   o.nameCodes = {0x3F37, 0x424E};
                                 }},
                    AcceptedCase{"UnfinishedCodeDropped", "/F 3f37 42\r",
                                 [](RunOptions& o) {
                                   // The two digits 42 do not fill a code, so they are dropped
                                   // without a refusal.
                                   o.nameGiven = true;
                                   o.nameCodes = {0x3F37};
                                 }},
                    AcceptedCase{"EightDigitsAreTwoCodes", "/F3F37424E\r",
                                 [](RunOptions& o) {
                                   o.nameGiven = true;
                                   o.nameCodes = {0x3F37, 0x424E};
                                 }},
                    AcceptedCase{"AppendWithPlus", "/f+3273\r",
                                 [](RunOptions& o) {
                                   o.nameGiven = true;
                                   o.appendName = true;
                                   o.nameCodes = {0x3273};
                                 }},
                    AcceptedCase{"NameLetterReadAsHexDigit", "/F 3f37 FONT.F00\r",
                                 [](RunOptions& o) {
                                   // F is a hex digit and is taken as the start of a second code;
                                   // O is not, so the list ends there. The lone F is dropped as
                                   // unfinished and the name begins at O.
                                   o.nameGiven = true;
                                   o.nameCodes = {0x3F37};
                                   o.inputName = "ONT.F00";
                                 }},
                    AcceptedCase{"NinthCodeBeginsName",
                                 "/F 1111 2222 3333 4444 5555 6666 7777 8888 9999\r",
                                 [](RunOptions& o) {
                                   // The list is full after 8888, so 9999 is left for the file
                                   // name, where its four characters are just enough.
                                   o.nameGiven = true;
                                   o.nameCodes = {0x1111, 0x2222, 0x3333, 0x4444,
                                                  0x5555, 0x6666, 0x7777, 0x8888};
                                   o.inputName = "9999";
                                 }},
                    AcceptedCase{"SecondListOverwritesFromFirst", "/F 3f37 /F 424e\r",
                                 [](RunOptions& o) {
                                   o.nameGiven = true;
                                   o.nameCodes = {0x424E};
                                 }},
                    AcceptedCase{"LaterEntriesKept", "/F 3f37 424e /F 3273\r",
                                 [](RunOptions& o) {
                                   // The second list has one code, which replaces 3F37 in the
                                   // first entry; 424E in the second entry survives.
                                   o.nameGiven = true;
                                   o.nameCodes = {0x3273, 0x424E};
                                 }},
                    AcceptedCase{"EmptySecondListKeepsFirst", "/F 3f37 /F\r",
                                 [](RunOptions& o) {
                                   // An /F without codes is refused on its own, but here the first
                                   // entry already holds 3F37 from the earlier list, so the empty
                                   // one passes.
                                   o.nameGiven = true;
                                   o.nameCodes = {0x3F37};
                                 }},
                    AcceptedCase{"ZeroAfterFirstIsStored", "/F abcd 0000\r",
                                 [](RunOptions& o) {
                                   // Only a zero in the first entry is refused. Stored later, 0000
                                   // compares equal to an entry never filled, so the expected
                                   // record lists ABCD alone.
                                   o.nameGiven = true;
                                   o.nameCodes = {0xABCD};
                                 }}),
    [](const auto& info) { return std::string(info.param.label); });

// A name runs up to the next blank, control byte or the end, so slashes and bytes from 80 upwards
// belong to it. Four characters is the shortest name accepted.
INSTANTIATE_TEST_SUITE_P(
    FileNames, AcceptedTail,
    testing::Values(
        AcceptedCase{"FourCharacters", "ABCD\r", [](RunOptions& o) { o.inputName = "ABCD"; }},
        AcceptedCase{"SlashInsideNameBelongsToIt", "FONT.F00/N\r",
                     [](RunOptions& o) { o.inputName = "FONT.F00/N"; }},
        AcceptedCase{"BytesAbove7FAreName", "\x8A\xFF\xA0\x80\r",
                     [](RunOptions& o) { o.inputName = "\x8A\xFF\xA0\x80"; }},
        AcceptedCase{"LongName", kLongName + "\r", [](RunOptions& o) { o.inputName = kLongName; }},
        AcceptedCase{"OverlayMeansEdit", "/OK24X24.F00\r",
                     [](RunOptions& o) {
                       // The name must touch the O. Giving a second font also selects editing,
                       // without /E.
                       o.secondName = "K24X24.F00";
                       o.hasSecondFile = true;
                       o.operation = Operation::Edit;
                     }},
        AcceptedCase{"OverlayAfterNegateMeansEdit", "/N /OK24X24.F00\r",
                     [](RunOptions& o) {
                       // /O turns the negate operation into editing but leaves kMarkNegate, so
                       // operation and mark disagree here by expectation.
                       o.secondName = "K24X24.F00";
                       o.hasSecondFile = true;
                       o.operation = Operation::Edit;
                       o.operationMark = kMarkNegate;
                     }},
        AcceptedCase{"OverlayKeepsThick", "/TS /OK24X24.F00\r",
                     [](RunOptions& o) {
                       // Thickening is the exception: /O does not replace it with editing, and the
                       // second font is recorded beside it.
                       Thick(o, kMarkShadow);
                       o.thickMove = true;
                       o.thickShadow = true;
                       o.secondName = "K24X24.F00";
                       o.hasSecondFile = true;
                     }},
        AcceptedCase{"ThickAfterOverlay", "/oK24X24.F00 /TS\r",
                     [](RunOptions& o) {
                       // The reverse order gives the same record: /O first selects editing, then
                       // /TS overrides it.
                       Thick(o, kMarkShadow);
                       o.thickMove = true;
                       o.thickShadow = true;
                       o.secondName = "K24X24.F00";
                       o.hasSecondFile = true;
                     }},
        AcceptedCase{"OverlayNameTakesSlashes", "/OA/B/C\r",
                     [](RunOptions& o) {
                       // Everything up to the separator is the name, so /B and /C are not read as
                       // options and progress stays off.
                       o.secondName = "A/B/C";
                       o.hasSecondFile = true;
                       o.operation = Operation::Edit;
                     }},
        AcceptedCase{"LongOverlayName", "/O" + kLongName + "\r",
                     [](RunOptions& o) {
                       o.secondName = kLongName;
                       o.hasSecondFile = true;
                       o.operation = Operation::Edit;
                     }}),
    [](const auto& info) { return std::string(info.param.label); });

// One tail and the sentence it must be refused with.
struct RefusedCase {
  const char* label;
  std::string tail;
  // Points at a shared message constant, so the wording is kept in one place and a case states
  // only which refusal applies.
  const std::string* message;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.label; }

class RefusedTail : public testing::TestWithParam<RefusedCase> {};

// A refusal hands back no partial result: in "FONT.F00 /T-" the name was read before the error,
// yet the options must equal the defaults.
TEST_P(RefusedTail, GivesMessageAndNoOptions) {
  const ParseOutcome outcome = ParseCommandLine(GetParam().tail);
  EXPECT_EQ(outcome.kind, Kind::Refused);
  EXPECT_EQ(outcome.message, *GetParam().message);
  EXPECT_EQ(outcome.options, RunOptions{});
}

// The first error met decides the message. In "/TSM" the M is left over after /TS and starts a
// file name: a second name if one came before, otherwise one that is too short. Byte B2 after /T
// is 32, the digit 2, with the top bit set, so the parser must not mask that bit. A JIS code needs
// exactly four hex digits with both bytes from 21 to 7E, which rules out 7F21 by its row and 3420
// by its cell.
INSTANTIATE_TEST_SUITE_P(
    Options, RefusedTail,
    testing::Values(RefusedCase{"SlashBeforeT", "/T/N\r", &kThick},
                    RefusedCase{"ZeroAfterT", "/T0\r", &kThick},
                    RefusedCase{"HyphenAfterT", "FONT.F00 /T-\r", &kThick},
                    RefusedCase{"LetterAfterT", "/Tx\r", &kThick},
                    RefusedCase{"HighByteAfterT", "/T\xB2\r", &kThick},
                    RefusedCase{"LeftoverAfterShadowWithName", "FONT.F00 /TSM\r", &kSecondName},
                    RefusedCase{"LeftoverAfterShadowAlone", "/TSM\r", &kTooShort},
                    RefusedCase{"StartZero", "/S 0\r", &kGlyphNumber},
                    RefusedCase{"StartFollowedByOption", "/S/B\r", &kGlyphNumber},
                    RefusedCase{"StartAtEnd", "/S\r", &kGlyphNumber},
                    RefusedCase{"StartCommaFirst", "/S ,5\r", &kGlyphNumber},
                    RefusedCase{"StartCodeTooShort", "/S 0x344\r", &kGlyphNumber},
                    RefusedCase{"StartCodeTooLong", "/S 0x34411\r", &kGlyphNumber},
                    RefusedCase{"StartCodeNoDigits", "/S 0x\r", &kGlyphNumber},
                    RefusedCase{"StartCodeBlankInside", "/S 0x34 41\r", &kGlyphNumber},
                    RefusedCase{"StartCodeRowOffGrid", "/S 0x7F21\r", &kGlyphNumber},
                    RefusedCase{"StartCodeCellOffGrid", "/S 0x3420\r", &kGlyphNumber},
                    RefusedCase{"StartCodeZero", "/S 0x0000\r", &kGlyphNumber},
                    RefusedCase{"StartZeroThenX", "/S 00x3441\r", &kGlyphNumber},
                    RefusedCase{"AttributeAboveByte", "/A 256\r", &kAttribute},
                    RefusedCase{"AttributeZero", "/A 0\r", &kAttribute},
                    RefusedCase{"AttributeMissing", "/A x\r", &kAttribute},
                    RefusedCase{"DotCharBlank", "/C 32\r", &kDotChar},
                    RefusedCase{"DotChar255", "/C 255\r", &kDotChar},
                    RefusedCase{"DotCharZero", "/C 0\r", &kDotChar},
                    RefusedCase{"Increase20", "/I 20\r", &kIncrease},
                    RefusedCase{"Increase280", "/I 280\r", &kIncrease},
                    RefusedCase{"IncreaseMissing", "/I\r", &kIncrease},
                    RefusedCase{"GapAboveRange", "/GV 251\r", &kGap},
                    RefusedCase{"GapHorizontalAboveRange", "/GH 251\r", &kGap},
                    RefusedCase{"GapFollowedByOption", "/GV/N\r", &kGap},
                    RefusedCase{"GapOtherLetter", "/Gx\r", &kGap},
                    RefusedCase{"GapAtEnd", "/G\r", &kGap},
                    RefusedCase{"FontFirstCodeZero", "/F 0000 3f37\r", &kHexCode},
                    RefusedCase{"FontNothingAfter", "/F\r", &kHexCode},
                    RefusedCase{"FontPlusWithoutCodes", "/F+ xyz\r", &kHexCode},
                    RefusedCase{"UnknownLetter", "/Q\r", &kOptionLetter},
                    RefusedCase{"DigitAsLetter", "-1\r", &kOptionLetter},
                    RefusedCase{"LoneSlashAtEnd", "FONT.F00 /\r", &kOptionLetter},
                    RefusedCase{"SlashThenBlank", "/ N\r", &kOptionLetter},
                    RefusedCase{"HyphenWithoutCarriageReturn", "FONT.F00 -", &kOptionLetter},
                    RefusedCase{"ErrorBeforeHelpWins", "/Q /H\r", &kOptionLetter}),
    [](const auto& info) { return std::string(info.param.label); });

// Numbers above 65535 get their own message ahead of the option's range check, so "/I 70000" is
// not reported as a wrong size. The limit has to be tested while digits are added, before the sum
// can wrap: 4294967297 is 2^32 + 1 and would become 1 in 32 bits, a valid glyph number, and
// 18446744073709551617 does the same in 64 bits. 65536 cut to 16 bits would be 0 and give the /C
// message instead.
INSTANTIATE_TEST_SUITE_P(
    LargeNumbers, RefusedTail,
    testing::Values(RefusedCase{"JustAbove", "/S 65536\r", &kTooLarge},
                    RefusedCase{"WithComma", "/S 65,536\r", &kTooLarge},
                    RefusedCase{"BeforeRangeCheck", "/I 70000\r", &kTooLarge},
                    RefusedCase{"GapOption", "/GH 99999\r", &kTooLarge},
                    RefusedCase{"Wraps32BitToOne", "/S 4294967297\r", &kTooLarge},
                    RefusedCase{"Wraps64BitToOne", "/A 18446744073709551617\r", &kTooLarge},
                    RefusedCase{"Wraps16BitToZero", "/C 65536\r", &kTooLarge}),
    [](const auto& info) { return std::string(info.param.label); });

// A second name is reported before its length is looked at, so "FONT.F00 AB" complains of the
// second name. After /O a blank or the end leaves an empty name, which fails the same
// four-character minimum as ABC.
INSTANTIATE_TEST_SUITE_P(
    FileNames, RefusedTail,
    testing::Values(RefusedCase{"ThreeCharacters", "ABC\r", &kTooShort},
                    RefusedCase{"OneHighByte", "\xA0\r", &kTooShort},
                    RefusedCase{"SecondName", "FONT.F00 FONT.F01\r", &kSecondName},
                    RefusedCase{"ShortSecondNameStillSecond", "FONT.F00 AB\r", &kSecondName},
                    RefusedCase{"OverlayAtEnd", "/O\r", &kTooShort},
                    RefusedCase{"OverlayThenBlank", "/O FONT.F00\r", &kTooShort},
                    RefusedCase{"OverlayThreeCharacters", "/OABC\r", &kTooShort}),
    [](const auto& info) { return std::string(info.param.label); });

// A tail that leads to a usage screen instead of a run; kind tells which of the two screens.
struct ScreenCase {
  const char* label;
  std::string tail;
  Kind kind;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.label; }

class ScreenTail : public testing::TestWithParam<ScreenCase> {};

// Showing a screen is not an error, so the message must stay empty. The options are not compared,
// as these cases make no promise about them.
TEST_P(ScreenTail, ShowsUsageScreen) {
  const ParseOutcome outcome = ParseCommandLine(GetParam().tail);
  EXPECT_EQ(outcome.kind, GetParam().kind);
  EXPECT_EQ(outcome.message, "");
}

// A tail with nothing but separators gives the first screen, /H the second. /H ends the parsing
// where it stands: the unknown /Q or the second name behind it is never reported, whereas the same
// error in front of /H is refused.
INSTANTIATE_TEST_SUITE_P(
    All, ScreenTail,
    testing::Values(ScreenCase{"OnlyCarriageReturn", "\r", Kind::UsageScreen1},
                    ScreenCase{"EmptyText", "", Kind::UsageScreen1},
                    ScreenCase{"BlanksAndTabs", "  \t \t\r", Kind::UsageScreen1},
                    ScreenCase{"ControlCharacters", "\x01\x1F \r", Kind::UsageScreen1},
                    ScreenCase{"Help", "/H\r", Kind::UsageScreen2},
                    ScreenCase{"HelpBeforeBadOption", "/h /Q ABC\r", Kind::UsageScreen2},
                    ScreenCase{"HelpBeforeSecondName", "FONT.F00 -H FONT.F01\r",
                               Kind::UsageScreen2},
                    ScreenCase{"HelpAfterOptions", "/N/B/h\r", Kind::UsageScreen2}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace mojikit
