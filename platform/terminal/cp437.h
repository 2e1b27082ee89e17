// Code page 437, the character set of every text the tool shows, and the
// Unicode forms in which a UTF-8 terminal draws it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mojikit {

// The character each byte shows on a PC screen (graphics for the controls too).
extern const std::array<char32_t, 256> kCp437Unicode;

// Appends cp in UTF-8; a value that is no code point is written as U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

// Appends every byte of `cp437` as the character it shows, in UTF-8.
void AppendCp437(std::string& out, std::string_view cp437);

// Every byte of `cp437` as the character it shows, in UTF-8.
std::string Cp437ToUtf8(std::string_view cp437);

// The byte from 0x80 to 0xFF that shows as cp, if there is one.
std::optional<uint8_t> Cp437HighByte(char32_t cp);

}  // namespace mojikit
