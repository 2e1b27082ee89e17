// The width question's answers, as the terminal model reads them for both
// commands.
#include "platform/terminal/width_probe.h"

#include <gtest/gtest.h>

namespace mojikit::width_probe {
namespace {

TEST(WidthReplies, VerdictFromTheAnswers) {
  struct Case {
    const char* bytes;
    bool complete;
    bool wide;
  };
  const Case cases[] = {
      {"\x1B[5;1R\x1B[5;3R\x1B[?62;22c", true, true},
      {"\x1B[5;1R\x1B[5;2R\x1B[?62c", true, false},
      {"\x1B[5;9R\x1B[5;11R\x1B[?1;2c", true, true},        // not at the start of the row
      {"a\x1B[A\x1B[5;1Rx\x1B[5;3R\x1B[?62c", true, true},  // keys before and between
      {"\x1B[5;100R\x1B[6;2R\x1B[?62c", true, false},       // wrapped at the right edge
      {"\x1B[5;1R\x1B[?62c", true, false},                  // one report only
      {"\x1B[5;1R\x1B[5;3R\x1B[?6", false, true},           // the attributes not all in yet
      {"", false, false},
  };
  for (const Case& c : cases) {
    const WidthReplies r = ReadWidthReplies(c.bytes);
    EXPECT_EQ(r.attributes, c.complete) << c.bytes;
    EXPECT_EQ(RepliesSayWide(r), c.wide) << c.bytes;
  }
}

}  // namespace
}  // namespace mojikit::width_probe
