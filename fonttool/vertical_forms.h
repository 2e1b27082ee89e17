// What vertical writing changes, from Unicode's data read at build time
// (vertical_forms.cmake): which characters are turned a quarter, which are
// moved, and the vertical presentation forms.
#pragma once

#include <span>

namespace mojikit {

struct CodeRange {
  char32_t first;
  char32_t last;
};

struct PresentationForm {
  char32_t form;  // U+FE10-FE19, U+FE30-FE44
  char32_t base;  // the character it is the vertical form of
};

// Tr: drawn a quarter turn clockwise ("「" becomes "﹁").
std::span<const CodeRange> TurnedInVertical();
// Tu: set upright but moved, as the ideographic comma and the small kana are.
std::span<const CodeRange> MovedInVertical();
std::span<const PresentationForm> VerticalPresentationForms();

}  // namespace mojikit
