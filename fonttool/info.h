// `info`: the header of a font as a person reads it.
#pragma once

#include <cstdint>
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

// What `info` needs of a font file: its header and its size, nothing more.
struct FontHead {
  FontHeader header{};
  uint64_t fileBytes = 0;
};

// Reads the header and takes the size from the file system; a file that is
// no regular file (a pipe) is read through to count its bytes, but not kept.
Expected<FontHead> ReadFontHead(const std::string& path);

std::string DescribeFont(const std::string& path, const FontHead& font, const JisUnicode& jis);

Outcome RunInfo(const Invocation& call, std::ostream& out);

}  // namespace mojikit
