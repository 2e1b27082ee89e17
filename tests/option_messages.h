// The messages with which the command line refuses a tail, as the tests expect
// them word for word.
#pragma once

#include <string>

namespace mojikit::test {

// All these texts are compared in full, CR LF included. The refusal cases hold the address of a
// string and not a copy, so its contents are read only when a test runs.
inline const std::string kHexCode =
    "The /Font name was not followed by one to eight hex values\r\n"
    "representing kanji codes.\r\n";
// One text serves every /G failure: a letter other than V or H, a missing number and a value above
// 250.
inline const std::string kGap =
    "The \"/Gap Horizontal\" is the space between characters on\r\n"
    "the same line.\r\n"
    "The \"/Gap Vertical\" is the space between two lines.\r\n"
    "The /Gap option must be followed by either the letter \"V\"\r\n"
    "as in /GV for vertical gap or \"H\" as in /GH for horizontal\r\n"
    "gap value 0 - 250 for the spacing between characters.\r\n";
inline const std::string kGlyphNumber = "The character number must be in the range 1 - 6860.\r\n";
inline const std::string kAttribute =
    "/A must be followed by the character attribute\r\n"
    "with a value in the range of 1 - 255.\r\n";
inline const std::string kDotChar =
    "/C must be followed by the character itself to use\r\n"
    "with a value in the range 1 - 254, except 32.\r\n";
// Four lines open with a blank and two blanks stand before the "#" sentence; both count in the
// comparison.
inline const std::string kThick =
    "You typed something else after the /T parameter:\r\n"
    " /Thick parameter as is makes the character into a\r\n"
    "thick outline font, but\r\n"
    " /TM moves character to center of the chr box first.\r\n"
    " /TS moves character to center, but leaves a shadow of\r\n"
    "the original chr.\r\n"
    " /T# does NOT move character, but adds a 3D effect\r\n"
    "to it's right bottom.  \"#\" is \"1\" through \"9\".\r\n";
// 280 must end here too: it is 256 + 24, so a size cut to one byte would pass as 24.
inline const std::string kIncrease =
    "The /Increase needs a value of either 24, 32, 40 or 48\r\n"
    "to increase a 16x16 font.  for a 24x24 font, 32, 40 or 48.\r\n";
inline const std::string kOptionLetter =
    "I was expecting the slash \"/\" or hyphen \"-\" followed by\r\n"
    "R to rotate, N for negative, V for vertical flip,\r\n"
    "E to edit a font or I to increase box size.\r\n";
// This also answers an /O with no name right behind it, which counts as a name of length 0.
inline const std::string kTooShort =
    "The file name is too short.  It should be at least 4\r\n"
    "characters or more in length, since the last letter\r\n"
    "is removed to create the new file name written out.\r\n";
// It takes precedence over the length check: "FONT.F00 AB" gets this text, not the one for short
// names.
inline const std::string kSecondName =
    "A file name was already given, but something else was\r\n"
    "also typed without either \"/\" or \"-\", but you cannot\r\n"
    "have a second file name.\r\n";
// The size of a number is judged before its option's own range, so /S 65535 gets the glyph number
// text and /S 65536 this one.
inline const std::string kTooLarge = "A number cannot be greater than 65,535 for any reason.\r\n";

}  // namespace mojikit::test
