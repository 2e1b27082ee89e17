// The pieces every sfnt font is made of: big-endian fields, tables, and the
// table directory with its checksums.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace mojikit {

// Big-endian fields appended one after the other.
class SfntBytes {
 public:
  SfntBytes& U8(uint32_t v) {
    b_.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  SfntBytes& U16(uint32_t v) { return U8(v >> 8).U8(v); }
  SfntBytes& U32(uint32_t v) { return U16(v >> 16).U16(v); }
  SfntBytes& I8(int v) { return U8(static_cast<uint8_t>(v)); }
  SfntBytes& I16(int v) { return U16(static_cast<uint16_t>(v)); }
  SfntBytes& Tag(std::string_view t) {
    for (const char c : t) U8(static_cast<uint8_t>(c));
    return *this;
  }
  SfntBytes& Append(std::span<const uint8_t> more) {
    b_.insert(b_.end(), more.begin(), more.end());
    return *this;
  }
  void Put16(size_t at, uint32_t v) {
    b_[at] = static_cast<uint8_t>(v >> 8);
    b_[at + 1] = static_cast<uint8_t>(v);
  }
  void Put32(size_t at, uint32_t v) {
    Put16(at, v >> 16);
    Put16(at + 2, v);
  }
  size_t size() const { return b_.size(); }
  std::vector<uint8_t>& data() { return b_; }
  std::vector<uint8_t> Take() { return std::move(b_); }

 private:
  std::vector<uint8_t> b_;
};

struct SfntTable {
  std::string_view tag;
  std::vector<uint8_t> bytes;
};

// The search fields of a binary-searched array: the largest power of two at
// most `count`, and its base-2 logarithm.
struct SearchRange {
  uint16_t power;
  uint16_t log2;
};
SearchRange SearchRangeOf(uint16_t count);

// A whole font: the tables sorted by tag, the directory made, and the head
// table given the adjustment that makes the font's checksum come out.
class SfntFile {
 public:
  SfntFile() = default;
  explicit SfntFile(std::vector<SfntTable> tables);

  size_t size() const;
  // The bytes a piece at a time, so that they are never held twice.
  void Write(const std::function<void(std::span<const uint8_t>)>& put) const;
  std::vector<uint8_t> Bytes() const;

 private:
  std::vector<uint8_t> directory_;
  std::vector<SfntTable> tables_;
};

}  // namespace mojikit
