// Parameterized capabilities expanded by the terminal model as the terminfo
// library does: checked against the library itself.
#include "platform/terminal/terminfo_string.h"

#include <gtest/gtest.h>

// After everything that uses the words it defines as macros.
#include <term.h>

namespace mojikit {
namespace {

// The model's expansion against the terminfo library's, on capabilities of
// real entries and on every part of the language.
TEST(ExpandCapability, AsTheTerminfoLibraryDoes) {
  const char* const capabilities[] = {
      "\x1b[%i%p1%d;%p2%dH",
      "\x1bY%p1%' '%+%c%p2%' '%+%c",
      "\x1b=%p1%{32}%+%c%p2%{32}%+%c",
      "\x1b&a%p2%dc%p1%dY",
      "\x1b[%i%p1%03d;%p2%02dH",
      "%p1%x %p2%X %p1%o %p2%:-4d| %p1%+3d %p1%#x",
      "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m",
      "%p1%Pa%p2%PZ%ga%gZ%*%d %gb%d",
      "%p1%p2%-%d %p1%p2%/%d %p2%p1%m%d %p1%p2%&%d %p1%p2%|%d %p1%p2%^%d",
      "%p1%p2%=%d%p1%p2%>%d%p1%p2%<%d%p1%p2%A%d%p1%{0}%O%d%p1%!%d%p1%~%d",
      "%?%p1%t%?%p2%tboth%eone%;%eno%;",
      "100%%",
  };
  const int values[][2] = {{0, 0}, {3, 7}, {5, 0}, {10, 12}, {23, 79}, {49, 199}};
  for (const char* capability : capabilities) {
    for (const auto& v : values) {
      const char* library = tiparm(capability, v[0], v[1]);
      ASSERT_NE(library, nullptr) << capability;
      EXPECT_EQ(ExpandCapability(capability, v[0], v[1]), library)
          << capability << " with " << v[0] << ", " << v[1];
    }
  }
}

}  // namespace
}  // namespace mojikit
