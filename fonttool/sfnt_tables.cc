/*
 * Assembles finished tables into one font file. The constructor sorts them by tag, builds the
 * directory with their offsets and checksums, and then patches head. Write emits the directory and
 * the padded tables in that same order, which is what makes the offsets hold, and size and Bytes
 * rely on the same layout.
 */
#include "fonttool/sfnt_tables.h"

#include <algorithm>

namespace mojikit {
namespace {

constexpr uint32_t kChecksumBase = 0xB1B0AFBA;
constexpr size_t kHeadAdjustmentOffset = 8;
constexpr uint32_t kTrueTypeVersion = 0x00010000;

uint32_t Checksum(const std::vector<uint8_t>& table) {
  uint32_t sum = 0;
  for (size_t i = 0; i < table.size(); i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < table.size() ? table[i + k] : 0);
    sum += word;
  }
  return sum;
}

size_t Padded(size_t size) { return (size + 3) & ~size_t{3}; }

}  // namespace

SearchRange SearchRangeOf(uint16_t count) {
  // Finds the largest power of two not above count: 12 gives 8 and 3, while 0 still gives 1 and 0.
  SearchRange r{1, 0};
  while (r.power * 2 <= count) {
    r.power = static_cast<uint16_t>(r.power * 2);
    ++r.log2;
  }
  return r;
}

SfntFile::SfntFile(std::vector<SfntTable> tables) : tables_(std::move(tables)) {
  std::sort(tables_.begin(), tables_.end(),
            [](const SfntTable& a, const SfntTable& b) { return a.tag < b.tag; });
  const uint16_t count = static_cast<uint16_t>(tables_.size());
  const SearchRange range = SearchRangeOf(count);
  SfntBytes f;
  f.U32(kTrueTypeVersion).U16(count).U16(16 * range.power).U16(range.log2);
  f.U16(16 * (count - range.power));
  // The first table follows the 12-byte header and 16 directory bytes a table: offset 204 for 12
  // tables.
  uint32_t offset = 12 + 16 * uint32_t{count};
  uint32_t sum = 0;
  for (const SfntTable& t : tables_) {
    const uint32_t checksum = Checksum(t.bytes);
    f.Tag(t.tag).U32(checksum).U32(offset).U32(static_cast<uint32_t>(t.bytes.size()));
    offset += static_cast<uint32_t>(Padded(t.bytes.size()));
    sum += checksum;  // a table padded with zeros to four bytes sums the same
  }
  sum += Checksum(f.data());
  for (SfntTable& t : tables_) {
    if (t.tag != "head") continue;
    SfntBytes head;
    head.data() = std::move(t.bytes);
    // The sum covers this field as it came in, so the caller must leave it zero. The directory
    // keeps the head checksum taken before this patch, as the format expects.
    head.Put32(kHeadAdjustmentOffset, kChecksumBase - sum);
    t.bytes = head.Take();
  }
  directory_ = f.Take();
}

size_t SfntFile::size() const {
  size_t size = directory_.size();
  for (const SfntTable& t : tables_) size += Padded(t.bytes.size());
  return size;
}

void SfntFile::Write(const std::function<void(std::span<const uint8_t>)>& put) const {
  static constexpr uint8_t kZeros[3] = {};
  put(directory_);
  for (const SfntTable& t : tables_) {
    put(t.bytes);
    put({kZeros, Padded(t.bytes.size()) - t.bytes.size()});
  }
}

std::vector<uint8_t> SfntFile::Bytes() const {
  std::vector<uint8_t> bytes;
  bytes.reserve(size());
  Write([&bytes](std::span<const uint8_t> piece) {
    bytes.insert(bytes.end(), piece.begin(), piece.end());
  });
  return bytes;
}

}  // namespace mojikit
