// The subcommands and long options of mojikit-font.
#include <gtest/gtest.h>

#include <regex>

#include "fonttool/command_line.h"

namespace mojikit {
namespace {

using Kind = ParsedCall::Kind;

// The arguments start at the subcommand; the program's name is not among them.
ParsedCall Parse(std::vector<std::string> args) { return ParseCall(args); }

TEST(FontToolCommandLine, ImportTakesEveryOptionInBothSpellings) {
  // Values are given both after an equals sign and as the next argument, and the two codes both
  // without and with 0x.
  const ParsedCall p = Parse({"import", "src.pcf.gz", "--size=24", "--layout", "compact", "--name",
                              "3F37", "0x424E", "-o", "K24X24.F00"});
  // Stops here when parsing failed, since the invocation is meaningful only for a run; the text
  // then shows the parser's message.
  ASSERT_EQ(p.kind, Kind::Run) << p.text;
  const Invocation& c = p.invocation;
  EXPECT_EQ(c.subcommand, "import");
  EXPECT_EQ(c.operands, std::vector<std::string>{"src.pcf.gz"});
  EXPECT_EQ(c.output, "K24X24.F00");
  // The size is optional, so a call without --size can be told from one that gives a number.
  EXPECT_EQ(c.size, std::optional<uint16_t>(24));
  EXPECT_FALSE(c.fullLayout);
  EXPECT_EQ(c.name, (std::vector<uint16_t>{0x3F37, 0x424E}));
}

TEST(FontToolCommandLine, NameCodesEndAtTheFirstArgumentThatIsNoCode) {
  // The source may follow the codes; commas work as well.
  const ParsedCall p = Parse({"import", "--name", "3F37", "src.bdf", "--output=F.F00"});
  ASSERT_EQ(p.kind, Kind::Run) << p.text;
  // "src.bdf" does not read as a code, so it closes the list and becomes the operand instead of
  // raising an error.
  EXPECT_EQ(p.invocation.name, std::vector<uint16_t>{0x3F37});
  EXPECT_EQ(p.invocation.operands, std::vector<std::string>{"src.bdf"});
  // With commas the codes are one argument, so nothing after it can be taken for a further code.
  // The output is attached straight to -o here.
  const ParsedCall commas = Parse({"import", "s.bdf", "-oF.F00", "--name=3F37,424E,3273"});
  ASSERT_EQ(commas.kind, Kind::Run) << commas.text;
  EXPECT_EQ(commas.invocation.name, (std::vector<uint16_t>{0x3F37, 0x424E, 0x3273}));
  EXPECT_EQ(commas.invocation.output, "F.F00");
}

TEST(FontToolCommandLine, RenderShowExportAndDiff) {
  const ParsedCall render =
      Parse({"render", "F.F00", "-o", "s.png", "--glyphs", "0x3021-0x3050", "--scale", "3"});
  ASSERT_EQ(render.kind, Kind::Run) << render.text;
  // Each end of the range carries its own kind of reference, and the parser keeps the codes as
  // written instead of turning them into glyph numbers.
  const GlyphRange range{{GlyphRef::Kind::Jis, 0x3021}, {GlyphRef::Kind::Jis, 0x3050}};
  EXPECT_EQ(render.invocation.range, range);
  EXPECT_EQ(render.invocation.scale, 3);

  // The first operand is the font, the others are glyphs. The notation picks the kind: plain
  // digits are a decimal number, 0x is a JIS code and U+ a Unicode code point. All are kept
  // unresolved, as the parser has no font at hand.
  const ParsedCall show = Parse({"show", "F.F00", "12", "0x3021", "U+4E9C", "--blocks"});
  ASSERT_EQ(show.kind, Kind::Run) << show.text;
  EXPECT_EQ(show.invocation.operands, std::vector<std::string>{"F.F00"});
  EXPECT_EQ(show.invocation.glyphs, (std::vector<GlyphRef>{{GlyphRef::Kind::Number, 12},
                                                           {GlyphRef::Kind::Jis, 0x3021},
                                                           {GlyphRef::Kind::Unicode, 0x4E9C}}));
  // The flag is recognised even after the glyph list.
  EXPECT_TRUE(show.invocation.fullBlocks);

  const ParsedCall exported = Parse({"export", "F.F00", "-o", "f.bdf", "--encoding", "unicode"});
  ASSERT_EQ(exported.kind, Kind::Run) << exported.text;
  EXPECT_TRUE(exported.invocation.unicodeEncoding);

  // After "--" nothing is an option, so a file name may start with a dash.
  const ParsedCall diff = Parse({"diff", "--", "-A.F00", "B.F00"});
  ASSERT_EQ(diff.kind, Kind::Run) << diff.text;
  EXPECT_EQ(diff.invocation.operands, (std::vector<std::string>{"-A.F00", "B.F00"}));
}

TEST(FontToolCommandLine, HelpForTheToolAndForEachSubcommand) {
  // The expected text is a fragment to be found anywhere in the help, so the rest of the wording
  // may change without breaking a case. Each case needs at least one argument, because the failure
  // message prints the first.
  const struct {
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      {{"--help"}, "Usage: mojikit-font SUBCOMMAND"},
      {{"-h"}, "Usage: mojikit-font SUBCOMMAND"},
      {{"info", "--help"}, "Usage: mojikit-font info FONT"},
      {{"show", "-h"}, "Usage: mojikit-font show"},
      {{"render", "F", "--scale", "99", "--help"}, "--scale N"},  // help wins over an error
      {{"import", "--help"}, "--layout L"},
      {{"export", "--help"}, "--encoding E"},
      {{"diff", "--help"}, "Usage: mojikit-font diff A B"},
  };
  for (const auto& c : cases) {
    const ParsedCall p = ParseCall(c.args);
    EXPECT_EQ(p.kind, Kind::Help) << c.args[0];
    EXPECT_NE(p.text.find(c.expected), std::string::npos) << p.text;
  }
}

TEST(FontToolCommandLine, VersionAndHelpFollowTheGnuForm) {
  const ParsedCall version = ParseCall({"--version"});
  EXPECT_EQ(version.kind, Kind::Version);
  // The name, the package in brackets, the version; then the copyright.
  const std::regex form(
      "mojikit-font \\(MOJIKIT\\) [0-9]+\\.[0-9]+\\.[0-9]+\n"
      "Copyright \\(C\\) [0-9]{4} [^\n]+\n(.+\n)*");
  EXPECT_TRUE(std::regex_match(version.text, form)) << version.text;
  const std::string help = ParseCall({"--help"}).text;
  EXPECT_NE(help.find("-h, --help"), std::string::npos) << help;
  EXPECT_NE(help.find("--version"), std::string::npos) << help;
  // Only the tool takes --version, a subcommand does not.
  EXPECT_EQ(ParseCall({"info", "--version"}).kind, Kind::Wrong);
}

TEST(FontToolCommandLine, WrongCallsSayWhatIsWrong) {
  // Several values sit beside a rule. Glyph numbers start at 1, so 0 is refused. The bytes of a
  // JIS code run from 21 to 7E, so 2020 is too low and 7F21 too high. A size of 20 is no multiple
  // of 8, while 88 is one (11 times 8) and so has to fail on the upper limit. Nine names are one
  // more than the eight allowed.
  const struct {
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      {{}, "no subcommand"},
      {{"convert", "F"}, "unknown subcommand 'convert'"},
      {{"info"}, "info needs one file, not 0"},
      {{"info", "A", "B"}, "not 2"},
      {{"diff", "A"}, "diff needs two fonts"},
      {{"show", "F"}, "show needs a font and glyphs"},
      {{"show", "F", "0x2020"}, "'0x2020' is not a glyph"},
      {{"show", "F", "0"}, "'0' is not a glyph"},
      {{"info", "F", "--scale", "2"}, "unknown option '--scale' for info"},
      {{"render", "F"}, "render needs an output file"},
      {{"render", "F", "-o"}, "--output needs a value"},
      {{"render", "F", "-o", "s.png", "--scale", "0"}, "--scale must be"},
      {{"render", "F", "-o", "s.png", "--scale", "17"}, "--scale must be"},
      {{"render", "F", "-o", "s.png", "--glyphs", "1-x"}, "--glyphs wants"},
      {{"import", "S", "-o", "F", "--size", "20"}, "--size must be a multiple of 8"},
      {{"import", "S", "-o", "F", "--size", "88"}, "--size must be"},
      {{"import", "S", "-o", "F", "--layout", "holes"}, "--layout must be full or compact"},
      {{"import", "S", "-o", "F", "--name"}, "--name needs at least one JIS code"},
      {{"import", "S", "-o", "F", "--name=3F37,7F21"}, "not '7F21'"},
      {{"import", "S", "-o", "F", "--name=1,2,3,4,5,6,7,8,9"}, "at most 8"},
      {{"export", "F", "-o", "f.bdf", "--encoding", "sjis"}, "--encoding must be"},
      {{"diff", "A", "B", "--blocks"}, "unknown option '--blocks'"},
      {{"show", "F", "1", "--blocks=yes"}, "--blocks takes no value"},
  };
  for (const auto& c : cases) {
    const ParsedCall p = ParseCall(c.args);
    // The first case has no arguments at all, so args[0] must not be touched before the check for
    // empty.
    EXPECT_EQ(p.kind, Kind::Wrong) << (c.args.empty() ? "" : c.args[0]) << " " << c.expected;
    EXPECT_NE(p.text.find(c.expected), std::string::npos) << p.text;
  }
}

}  // namespace
}  // namespace mojikit
