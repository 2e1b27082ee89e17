// Text from a font (names, copyright) made safe inside XML and HTML, in text
// and in quoted attributes alike.
#pragma once

#include <string>

namespace mojikit {

std::string MarkupText(const std::string& text);

}  // namespace mojikit
