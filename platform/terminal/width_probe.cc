/*
 * Picks a terminal's replies out of raw bytes and judges whether the test character was drawn
 * wide. ReadWidthReplies finds the escape sequences and fills a fresh WidthReplies on each call,
 * using ReadPair for cursor reports; RepliesSayWide compares the two positions.
 */
#include "platform/terminal/width_probe.h"

namespace mojikit::width_probe {
namespace {

constexpr char kEscape = '\x1b';

// `a;b` as two numbers.
bool ReadPair(std::string_view params, int& a, int& b) {
  const size_t semicolon = params.find(';');
  if (semicolon == std::string_view::npos || semicolon == 0 || semicolon + 1 == params.size()) {
    return false;
  }
  int* into = &a;
  *into = 0;
  for (size_t i = 0; i < params.size(); ++i) {
    // The limit is tested before a digit is added, so a number ends at 999999 at most. A second
    // semicolon is no digit and fails.
    const char c = params[i];
    if (i == semicolon) {
      into = &b;
      *into = 0;
    } else if (c >= '0' && c <= '9' && *into < 100000) {
      *into = *into * 10 + (c - '0');
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

WidthReplies ReadWidthReplies(std::string_view bytes) {
  WidthReplies replies;
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] != kEscape || bytes[i + 1] != '[') continue;
    size_t end = i + 2;
    while (end < bytes.size() && bytes[end] >= 0x30 && bytes[end] <= 0x3F) ++end;
    if (end == bytes.size()) break;  // the rest has not come yet
    const std::string_view params = bytes.substr(i + 2, end - i - 2);
    const char final = bytes[end];
    if (final == 'R' && replies.positions < 2) {
      int row = 0;
      int column = 0;
      if (ReadPair(params, row, column)) {
        replies.row[replies.positions] = row;
        replies.column[replies.positions] = column;
        ++replies.positions;
      }
    } else if (final == 'c' && !params.empty() && params[0] == '?') {
      replies.attributes = true;
    }
    // The loop's own step then moves past the final byte.
    i = end;
  }
  return replies;
}

bool RepliesSayWide(const WidthReplies& replies) {
  // Columns 5 and 7 on one row mean wide, 5 and 6 narrow.
  return replies.positions == 2 && replies.row[0] == replies.row[1] &&
         DrawnWide(replies.column[0], replies.column[1]);
}

}  // namespace mojikit::width_probe
