# Writes OUTPUT, the C++ source of the vertical writing data: the characters
# turned a quarter and those moved in vertical text (Tr and Tu in Unicode's
# VerticalOrientation.txt), and the vertical presentation forms U+FE10-FE19
# and U+FE30-FE44 with the characters they stand for (UnicodeData.txt).
cmake_minimum_required(VERSION 3.16)

file(STRINGS "${ORIENTATION}" lines REGEX "^[0-9A-F]+(\\.\\.[0-9A-F]+)? *; T[ru] ")
set(turned "")
set(moved "")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^([0-9A-F]+)" first "${line}")
  set(last "${first}")
  if(line MATCHES "^[0-9A-F]+\\.\\.([0-9A-F]+)")
    set(last "${CMAKE_MATCH_1}")
  endif()
  if(line MATCHES "; Tr ")
    string(APPEND turned "      {0x${first}, 0x${last}},\n")
  else()
    string(APPEND moved "      {0x${first}, 0x${last}},\n")
  endif()
endforeach()
if(turned STREQUAL "" OR moved STREQUAL "")
  message(FATAL_ERROR "${ORIENTATION} has no Tr or no Tu characters")
endif()

file(STRINGS "${UNICODE_DATA}" lines REGEX "^FE[0-9A-F][0-9A-F];[^;]*;[^;]*;[^;]*;[^;]*;<vertical> ")
set(forms "")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^(FE[0-9A-F][0-9A-F]);[^;]*;[^;]*;[^;]*;[^;]*;<vertical> ([0-9A-F]+);" _ "${line}")
  set(form "${CMAKE_MATCH_1}")
  set(base "${CMAKE_MATCH_2}")
  math(EXPR value "0x${form}")
  if((value GREATER_EQUAL 0xFE10 AND value LESS_EQUAL 0xFE19) OR
     (value GREATER_EQUAL 0xFE30 AND value LESS_EQUAL 0xFE44))
    string(APPEND forms "      {0x${form}, 0x${base}},\n")
  endif()
endforeach()

file(WRITE "${OUTPUT}.tmp" "// Made by vertical_forms.cmake from ${ORIENTATION} and ${UNICODE_DATA}.
#include \"fonttool/vertical_forms.h\"

namespace mojikit {

std::span<const CodeRange> TurnedInVertical() {
  static constexpr CodeRange kRanges[] = {
${turned}  };
  return kRanges;
}

std::span<const CodeRange> MovedInVertical() {
  static constexpr CodeRange kRanges[] = {
${moved}  };
  return kRanges;
}

std::span<const PresentationForm> VerticalPresentationForms() {
  static constexpr PresentationForm kForms[] = {
${forms}  };
  return kForms;
}

}  // namespace mojikit
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
