// The command line as the shell splits it: which arguments are paths as a
// whole, and that everything else reads as the joined tail always did.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "tests/fake_platform.h"
#include "tests/option_messages.h"

namespace mojikit {
namespace {

using namespace test;  // the refusal messages

// Comes to 415 characters: 11 for the folder, 400 for the k's and 4 for the extension. SetUp does
// not register this file, only its folder /srv/fonts, so LongPath also covers a path whose file is
// missing.
const std::string kLongPath = "/srv/fonts/" + std::string(400, 'k') + ".F00";

// One row of the table. The rows fill it by position, so the order of the fields matters, and a
// row that needs a later field has to spell out the earlier ones, as the nullptr before each
// lambda does.
struct PathCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits or underscores, as GoogleTest requires.
  const char* label;
  std::vector<std::string> arguments;
  std::string inputName;  // when the line is accepted
  Operation operation = Operation::None;
  // Null means the line must be accepted. Otherwise it points at the exact message expected, and
  // the test body never looks at inputName, operation or more.
  const std::string* refusal = nullptr;
  // A plain function pointer, so a lambda given here cannot capture anything.
  void (*more)(RunOptions&) = nullptr;  // other fields the case sets
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PathCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.label; }

class PathArguments : public testing::TestWithParam<PathCase> {
 protected:
  // Runs before every case, so each one starts with a fresh platform holding the same names.
  void SetUp() override {
    // Only the names matter here, as the contents are empty. Some cases rely on a name being
    // absent: /K16X16.F00 is listed and taken as a path, while /K24X24.F00 is not and gets read as
    // options. Adding a name can therefore change what a case proves.
    for (const char* name : {"/srv/fonts/K16X16.F00", "/usr/share/fonts/K24X24.F00", "K16X16.F00",
                             "FONT.F00", "my font.F00", "-odd.F00", "/K16X16.F00", "1411", "-N",
                             "-V", "/srv/my fonts/K24X24.F00"}) {
      platform_.files[name] = {};
    }
    // A missing file is still taken as a path when its folder is listed here, as
    // /srv/fonts/K99X99.F00 is. The root is the exception: "/" is listed, yet the missing
    // /K24X24.F00 is refused.
    for (const char* folder :
         {"/", "/srv", "/srv/fonts", "/srv/my fonts", "/usr/share/fonts", "."}) {
      platform_.directories.insert(folder);
    }
  }
  FakePlatform platform_;
};

TEST_P(PathArguments, NameTheFontOrRefuse) {
  const PathCase& c = GetParam();
  const ParseOutcome outcome = ParseArguments(c.arguments, platform_);
  // A refused line is judged by its kind and message alone, so the checks further down, including
  // the one on file calls, cover accepted lines only.
  if (c.refusal != nullptr) {
    EXPECT_EQ(outcome.kind, ParseOutcome::Kind::Refused);
    EXPECT_EQ(outcome.message, *c.refusal);
    return;
  }
  // Stops the case here if the line was refused, and prints the message that came back instead of
  // a string of mismatched fields.
  ASSERT_EQ(outcome.kind, ParseOutcome::Kind::Run) << outcome.message;
  EXPECT_EQ(outcome.options.inputName, c.inputName);
  EXPECT_EQ(outcome.options.operation, c.operation);
  // Starts from the defaults, so the comparison of the whole struct also fails when the parser
  // sets a field the case did not name.
  RunOptions expected;
  expected.inputName = c.inputName;
  expected.operation = c.operation;
  // Negate and Flip get their mark here because many rows use them. For other operations the mark
  // stays at its default unless the row's lambda sets it.
  if (c.operation == Operation::Negate) expected.operationMark = kMarkNegate;
  if (c.operation == Operation::Flip) expected.operationMark = kMarkFlip;
  // Has to come after the lines above, so that a row can override what they filled in.
  if (c.more != nullptr) c.more(expected);
  EXPECT_EQ(outcome.options, expected);
  EXPECT_TRUE(platform_.fileCalls.empty()) << "only looked at, never opened";
}

// Each row becomes a test of its own, named like
// Paths/PathArguments.NameTheFontOrRefuse/AbsolutePath.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathArguments,
    testing::Values(
        PathCase{"AbsolutePath",
                 {"/srv/fonts/K16X16.F00", "/N"},
                 "/srv/fonts/K16X16.F00",
                 Operation::Negate},
        PathCase{"AbsolutePathAfterOptions",
                 {"/N", "/srv/fonts/K16X16.F00"},
                 "/srv/fonts/K16X16.F00",
                 Operation::Negate},
        // The folder is there, so the run will say "file not found".
        PathCase{"MissingFileInExistingFolder",
                 {"/srv/fonts/K99X99.F00", "/N"},
                 "/srv/fonts/K99X99.F00",
                 Operation::Negate},
        PathCase{"RelativeWithDot", {"./K16X16.F00", "/V"}, "./K16X16.F00", Operation::Flip},
        PathCase{"RootFileThatExists", {"/K16X16.F00", "/E"}, "/K16X16.F00", Operation::Edit},
        PathCase{"BlankInName", {"my font.F00", "/E"}, "my font.F00", Operation::Edit},
        PathCase{"LongPath", {kLongPath, "/E"}, kLongPath, Operation::Edit},
        PathCase{"AfterDoubleHyphen", {"/N", "--", "-odd.F00"}, "-odd.F00", Operation::Negate},
        PathCase{"DoubleHyphenTakesAnyName", {"/E", "--", "/NV.F00"}, "/NV.F00", Operation::Edit},
        PathCase{"DoubleHyphenAtEnd", {"K16X16.F00", "/N", "--"}, "K16X16.F00", Operation::Negate},
        // What the joined tail always meant.
        PathCase{"GluedOptions",
                 {"K16X16.F00", "/N/B/X"},
                 "K16X16.F00",
                 Operation::Negate,
                 nullptr,
                 [](RunOptions& o) {
                   // The mark is left alone: it stays the one for Negate, though two more options
                   // follow /N in the same argument.
                   o.progress = true;
                   o.fixedOutputName = true;
                 }},
        PathCase{"GluedThickOptions",
                 {"/TS/T9", "K16X16.F00"},
                 "K16X16.F00",
                 Operation::Thick,
                 nullptr,
                 [](RunOptions& o) {
                   // /TS gives the move and the shadow, and /T9 adds the depth without clearing
                   // them.
                   o.thickMove = true;
                   o.thickShadow = true;
                   o.thickDepth = 9;
                   // The later option decides the mark: /TS alone leaves kMarkShadow, as in
                   // OverlayWithBlankKeepsThickOutline, and /T9 after it replaces that.
                   o.operationMark = kMarkDepth;
                 }},
        PathCase{"HyphenOption",
                 {"-R0", "K16X16.F00"},
                 "K16X16.F00",
                 Operation::Rotate,
                 nullptr,
                 [](RunOptions& o) {
                   o.rotateExceptions = true;
                   o.operationMark = kMarkRotateExceptions;
                 }},
        PathCase{"OptionsGluedToAName", {"FONT.F00/N"}, "FONT.F00/N", Operation::None},
        PathCase{"OverlayWithAbsolutePath",
                 {"K16X16.F00", "/O/usr/share/fonts/K24X24.F00"},
                 "K16X16.F00",
                 Operation::Edit,
                 nullptr,
                 [](RunOptions& o) {
                   // Only the leading /O is taken off. The next slash belongs to the path, so the
                   // name stays absolute. With no other operation given, the overlay alone makes
                   // the operation Edit.
                   o.secondName = "/usr/share/fonts/K24X24.F00";
                   o.hasSecondFile = true;
                 }},
        // Files named -N and -V are there; a word that starts with - is still
        // an option.
        PathCase{"HyphenWordIsAnOption", {"K16X16.F00", "-N"}, "K16X16.F00", Operation::Negate},
        PathCase{"HyphenWordBeforeTheName", {"-V", "K16X16.F00"}, "K16X16.F00", Operation::Flip},
        PathCase{"OverlayWithBlankInItsPath",
                 {"K16X16.F00", "/O/srv/my fonts/K24X24.F00"},
                 "K16X16.F00",
                 Operation::Edit,
                 nullptr,
                 [](RunOptions& o) {
                   o.secondName = "/srv/my fonts/K24X24.F00";
                   o.hasSecondFile = true;
                 }},
        PathCase{"OverlayWithBlankKeepsThickOutline",
                 {"/TS", "-omy font.F00", "K16X16.F00"},
                 "K16X16.F00",
                 Operation::Thick,
                 nullptr,
                 [](RunOptions& o) {
                   // The lower-case o works like /O, and the operation stays Thick instead of
                   // turning into Edit.
                   o.secondName = "my font.F00";
                   o.hasSecondFile = true;
                   o.thickMove = true;
                   o.thickShadow = true;
                   o.operationMark = kMarkShadow;
                 }},
        // The folder is there, so the run will say "file not found".
        PathCase{"OverlayMissingInExistingFolder",
                 {"K16X16.F00", "/O/srv/my fonts/K99X99.F00"},
                 "K16X16.F00",
                 Operation::Edit,
                 nullptr,
                 [](RunOptions& o) {
                   o.secondName = "/srv/my fonts/K99X99.F00";
                   o.hasSecondFile = true;
                 }},
        // A file named 1411 is there, but a number after /S stays a number.
        PathCase{"NumberAfterBlank",
                 {"K16X16.F00", "/E", "/S", "1411"},
                 "K16X16.F00",
                 Operation::Edit,
                 nullptr,
                 [](RunOptions& o) { o.startGlyph = 1411; }},
        PathCase{"NumbersAfterBlankInOneArgument",
                 {"K16X16.F00", "/I 24"},
                 "K16X16.F00",
                 Operation::Increase,
                 nullptr,
                 [](RunOptions& o) { o.increaseSize = 24; }},
        // An option's value is read first: the F of FONT.F00 is a hex digit.
        PathCase{"HexCodesBeforeTheName",
                 {"/F", "3f37", "FONT.F00", "/E"},
                 "ONT.F00",
                 Operation::Edit,
                 nullptr,
                 [](RunOptions& o) {
                   // The value runs on across the blank: 3f37 fills the first code, then the F of
                   // FONT.F00 is taken as well, which leaves ONT.F00 as the name. That FONT.F00
                   // exists does not prevent this.
                   o.nameGiven = true;
                   // No other code is expected to change, so the single digit F must not show up
                   // as a second one.
                   o.nameCodes[0] = 0x3F37;
                 }},
        // Refusals.
        PathCase{"TwoPaths",
                 {"/srv/fonts/K16X16.F00", "my font.F00"},
                 "",
                 Operation::None,
                 &kSecondName},
        PathCase{"DoubleHyphenEndsOptions",
                 {"--", "K16X16.F00", "/N"},
                 "",
                 Operation::None,
                 &kSecondName},
        PathCase{
            "MissingNameWithBlank", {"missing font.F00", "/N"}, "", Operation::None, &kSecondName},
        PathCase{
            "ShortNameAfterDoubleHyphen", {"/N", "--", "abc"}, "", Operation::None, &kTooShort},
        PathCase{
            "OptionGluedToAPath", {"/srv/fonts/K16X16.F00/N"}, "", Operation::None, &kGlyphNumber},
        // A folder is never the font: / is an option without its letter.
        PathCase{
            "LoneSlashAfterOptions", {"FONT.F00", "/N", "/"}, "", Operation::None, &kOptionLetter},
        PathCase{"LoneSlashFirst", {"/", "FONT.F00"}, "", Operation::None, &kOptionLetter},
        PathCase{"FolderReadAsOptions", {"/srv/fonts", "/N"}, "", Operation::None, &kGlyphNumber},
        PathCase{"OverlayThatIsAFolder",
                 {"K16X16.F00", "/O/srv/my fonts"},
                 "",
                 Operation::None,
                 &kSecondName},
        PathCase{"MissingRootFile", {"/K24X24.F00", "/N"}, "", Operation::None, &kOptionLetter}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace mojikit
