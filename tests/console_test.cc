// The error table: each DOS error code's message, and the one message that
// every code without its own shares.
#include "core/console.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace mojikit {
namespace {

TEST(DosErrorMessageTest, EachCodeHasItsText) {
  struct Case {
    uint16_t code;
    const char* text;
  };
  const Case cases[] = {
      {kDosDiskFull, "There is not enough space on the disk(ette).\r\n"},
      {kDosFileNotFound, "The file cannot be found.\r\n"},
      {kDosAccessDenied, "No access allowed.\r\n"},
      {kDosMemoryBlocksDestroyed,
       "Memory control block is destroyed.\r\nReboot as soon as you can (ASAP).\r\n"},
      {kDosInvalidData, "Program error.  Bad data used.\r\n"},
      {kDosNoMeaning, "Some error caused abortion.\r\n"},
      {kDosInvalidDrive, "The specified drive does not exist.\r\n"},
      {kDosNotSameDevice, "This device is not the same as before.\r\n"},
      // Codes above the table.
      {18, "Some error caused abortion.\r\n"},
      {kDosGeneralFailure, "Some error caused abortion.\r\n"},
      {kDosSharingViolation, "Some error caused abortion.\r\n"},
      {0xFFFF, "Some error caused abortion.\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(DosErrorMessage(c.code), c.text) << c.code;
}

// Every code from 0 to 17 but 14 has a text of its own, and no two share one.
TEST(DosErrorMessageTest, CodesUpTo17HaveDistinctTexts) {
  std::set<std::string> texts;
  for (uint16_t code = 0; code <= kDosNotSameDevice; ++code) {
    const std::string text = DosErrorMessage(code);
    EXPECT_TRUE(texts.insert(text).second) << code;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << code;
  }
}

}  // namespace
}  // namespace mojikit
