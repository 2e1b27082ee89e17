// The fixed screens shown without opening a file, as code page 437 text.
#pragma once

#include <string>

namespace mojikit {

std::string BannerText();
std::string UsageScreen1();
std::string UsageScreen2();

}  // namespace mojikit
