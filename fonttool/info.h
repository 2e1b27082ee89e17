// `info`: the header of a font as a person reads it.
#pragma once

#include <ostream>
#include <string>

#include "fonttool/command_line.h"
#include "fonttool/font_file.h"
#include "fonttool/jis_unicode.h"
#include "fonttool/outcome.h"

namespace mojikit {

// The name up to its zero word in UTF-8, the tool's marks as "[K.Tanuki]" and
// "[Kumo]", codes without a character as "<XXXX>".
std::string DecodeName(const FontHeader& header, const JisUnicode& jis);

// Where the tool's marks stand in the name area: "K.Tanuki at byte 18, ...".
std::string DescribeMarks(const FontHeader& header);

std::string DescribeFont(const std::string& path, const FontImage& font, const JisUnicode& jis);

Outcome RunInfo(const Invocation& call, std::ostream& out);

}  // namespace mojikit
