#include "fonttool/export_pcf.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace mojikit {
namespace {

// A PCF file, as X.Org describes it: "\1fcp", the number of tables, and one
// entry a table (type, format, size in bytes, offset from the start of the
// file), all least significant byte first; then the tables, each on a 4-byte
// boundary and in the order of their types. Each table begins with its
// format word, least significant byte first too; its bits say how the rest
// of the table is stored. Ours: most significant byte and bit first, bitmap
// rows padded to a byte, which our glyph rows already are.
constexpr uint8_t kMagic[] = {1, 'f', 'c', 'p'};
enum TableType : uint32_t {
  kProperties = 1u << 0,
  kAccelerators = 1u << 1,
  kMetrics = 1u << 2,
  kBitmaps = 1u << 3,
  kBdfEncodings = 1u << 5,
  kSwidths = 1u << 6,
  kGlyphNames = 1u << 7,
  kBdfAccelerators = 1u << 8,
};
constexpr uint32_t kTableCount = 8;
constexpr uint32_t kMsbFirst = (1u << 2) | (1u << 3);  // byte order, bit order
constexpr uint32_t kCompressedMetrics = 0x100;         // five bytes a glyph, each value + 0x80
constexpr uint8_t kMetricBias = 0x80;
constexpr uint32_t kPadChoices[] = {1, 2, 4, 8};  // a reader may ask for any of these paddings
constexpr uint16_t kNoGlyph = 0xFFFF;
constexpr uint32_t kTwoByteCodes = 0x10000;
constexpr size_t kPieceBytes = size_t{64} << 10;

class Table {
 public:
  explicit Table(uint32_t format) : format_(format) { Lsb32(format); }

  uint32_t format() const { return format_; }
  std::vector<uint8_t>& bytes() { return bytes_; }

  void Lsb32(uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(v >> shift));
  }
  void Msb32(uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(static_cast<uint8_t>(v >> shift));
  }
  void Msb16(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
    bytes_.push_back(static_cast<uint8_t>(v));
  }
  void Byte(uint8_t v) { bytes_.push_back(v); }
  void Text(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back(0);
  }
  void PadTo4() { bytes_.resize((bytes_.size() + 3) / 4 * 4, 0); }

 private:
  uint32_t format_;
  std::vector<uint8_t> bytes_;
};

// Every glyph has the metrics of the box: from the left edge to the right,
// the baseline `descent` rows above the bottom.
struct Metric {
  int16_t left = 0, right = 0, width = 0, ascent = 0, descent = 0;
};

Metric BoxMetric(uint16_t width) {
  const int16_t w = static_cast<int16_t>(width);
  const int16_t descent = static_cast<int16_t>(BdfDescent(width));
  return {0, w, w, static_cast<int16_t>(w - descent), descent};
}

void PutMetric(Table& t, const Metric& m) {
  for (const int16_t v : {m.left, m.right, m.width, m.ascent, m.descent}) {
    t.Msb16(static_cast<uint16_t>(v));
  }
  t.Msb16(0);  // attributes
}

struct Property {
  std::string name;
  std::string value;
  bool isString;
};

// "NAME VALUE" of the BDF head: a string value stands in quotes.
Property ParseProperty(const std::string& line) {
  const size_t blank = line.find(' ');
  std::string value = line.substr(blank + 1);
  const bool isString = !value.empty() && value.front() == '"';
  if (isString) value = value.substr(1, value.size() - 2);
  return {line.substr(0, blank), value, isString};
}

// The properties, and FONT, the name by which X finds the font.
Table PropertiesTable(const BdfWriter& bdf) {
  std::vector<Property> props = {{"FONT", bdf.fontName(), true}};
  for (const std::string& line : bdf.properties()) props.push_back(ParseProperty(line));
  std::string strings;
  const auto add = [&strings](const std::string& s) {
    const uint32_t at = static_cast<uint32_t>(strings.size());
    strings += s;
    strings += '\0';
    return at;
  };
  Table t(kMsbFirst);
  t.Msb32(static_cast<uint32_t>(props.size()));
  for (const Property& p : props) {
    t.Msb32(add(p.name));
    t.Byte(p.isString ? 1 : 0);
    t.Msb32(p.isString ? add(p.value) : static_cast<uint32_t>(std::stol(p.value)));
  }
  t.PadTo4();  // the nine-byte entries are followed by padding to a 4-byte boundary
  t.Msb32(static_cast<uint32_t>(strings.size()));
  t.bytes().insert(t.bytes().end(), strings.begin(), strings.end());
  t.PadTo4();
  return t;
}

// Hints for the X server: a terminal font whose glyphs all have the box's
// metrics and keep their ink inside it.
Table AcceleratorsTable(const Metric& m) {
  Table t(kMsbFirst);
  const uint8_t flags[] = {
      1,  // no overlap
      1,  // constant metrics
      1,  // terminal font
      1,  // constant width
      1,  // ink inside
      0,  // no ink metrics of their own
      0,  // left to right
      0,  // padding
  };
  for (const uint8_t f : flags) t.Byte(f);
  t.Msb32(static_cast<uint32_t>(m.ascent));
  t.Msb32(static_cast<uint32_t>(m.descent));
  t.Msb32(0);       // max overlap
  PutMetric(t, m);  // min bounds
  PutMetric(t, m);  // max bounds
  return t;
}

Table MetricsTable(const Metric& m, uint32_t glyphs) {
  Table t(kMsbFirst | kCompressedMetrics);
  t.Msb16(static_cast<uint16_t>(glyphs));
  for (uint32_t i = 0; i < glyphs; ++i) {
    for (const int16_t v : {m.left, m.right, m.width, m.ascent, m.descent}) {
      t.Byte(static_cast<uint8_t>(v + kMetricBias));
    }
  }
  t.PadTo4();
  return t;
}

// The bitmaps table up to its data, which Write streams from the font.
Table BitmapsHead(uint16_t width, uint32_t glyphs) {
  const uint32_t rowBytes = width / 8u;
  Table t(kMsbFirst);  // rows padded to 1 byte, scanned a byte at a time
  t.Msb32(glyphs);
  for (uint32_t i = 0; i < glyphs; ++i) t.Msb32(i * rowBytes * width);
  for (const uint32_t pad : kPadChoices) {
    t.Msb32(glyphs * width * ((rowBytes + pad - 1) / pad * pad));
  }
  return t;
}

// The glyph of each code: codes are split into a first and a second byte,
// and the table covers the ranges of both.
Table EncodingsTable(const std::vector<const BdfGlyph*>& glyphs, uint16_t defaultChar) {
  uint16_t min1 = 0xFF, max1 = 0, min2 = 0xFF, max2 = 0;
  for (const BdfGlyph* g : glyphs) {
    min1 = std::min<uint16_t>(min1, g->encoding >> 8);
    max1 = std::max<uint16_t>(max1, g->encoding >> 8);
    min2 = std::min<uint16_t>(min2, g->encoding & 0xFF);
    max2 = std::max<uint16_t>(max2, g->encoding & 0xFF);
  }
  const uint32_t columns = max2 - min2 + 1u;
  std::vector<uint16_t> index(columns * (max1 - min1 + 1u), kNoGlyph);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const uint32_t code = glyphs[i]->encoding;
    index[((code >> 8) - min1) * columns + (code & 0xFF) - min2] = static_cast<uint16_t>(i);
  }
  Table t(kMsbFirst);
  for (const uint16_t v : {min2, max2, min1, max1, defaultChar}) t.Msb16(v);
  for (const uint16_t v : index) t.Msb16(v);
  t.PadTo4();
  return t;
}

Table SwidthsTable(uint32_t glyphs) {
  Table t(kMsbFirst);
  t.Msb32(glyphs);
  for (uint32_t i = 0; i < glyphs; ++i) t.Msb32(kBdfScalableWidth);
  return t;
}

Table GlyphNamesTable(const std::vector<const BdfGlyph*>& glyphs) {
  Table t(kMsbFirst);
  t.Msb32(static_cast<uint32_t>(glyphs.size()));
  uint32_t at = 0;
  for (const BdfGlyph* g : glyphs) {
    t.Msb32(at);
    at += static_cast<uint32_t>(g->name.size() + 1);
  }
  t.Msb32(at);
  for (const BdfGlyph* g : glyphs) t.Text(g->name);
  t.PadTo4();
  return t;
}

uint16_t DefaultChar(const BdfWriter& bdf) {
  for (const std::string& line : bdf.properties()) {
    const Property p = ParseProperty(line);
    if (p.name == "DEFAULT_CHAR") return static_cast<uint16_t>(std::stol(p.value));
  }
  return kNoGlyph;
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) {
  to.insert(to.end(), bytes.begin(), bytes.end());
}

}  // namespace

PcfWriter::PcfWriter(const FontImage& font, const BdfWriter& bdf) : font_(font) {
  for (const BdfGlyph& g : bdf.chosen()) {
    if (g.encoding < kTwoByteCodes) {
      glyphs_.push_back(&g);
    } else {
      ++leftOut_;
    }
  }
  if (glyphs_.empty()) return;
  const uint32_t count = glyphs();
  const Metric metric = BoxMetric(font.Width());
  Table before[] = {PropertiesTable(bdf), AcceleratorsTable(metric), MetricsTable(metric, count),
                    BitmapsHead(font.Width(), count)};
  Table after[] = {EncodingsTable(glyphs_, DefaultChar(bdf)), SwidthsTable(count),
                   GlyphNamesTable(glyphs_), AcceleratorsTable(metric)};
  const uint32_t bitmapBytes = count * font.BytesPerGlyph();
  const uint32_t bitmapPadding = (4 - bitmapBytes % 4) % 4;
  const TableType types[] = {kProperties,   kAccelerators, kMetrics,    kBitmaps,
                             kBdfEncodings, kSwidths,      kGlyphNames, kBdfAccelerators};
  std::vector<uint32_t> sizes;
  std::vector<uint32_t> formats;
  for (Table& t : before) {
    sizes.push_back(static_cast<uint32_t>(t.bytes().size()));
    formats.push_back(t.format());
  }
  sizes.back() += bitmapBytes + bitmapPadding;
  for (Table& t : after) {
    sizes.push_back(static_cast<uint32_t>(t.bytes().size()));
    formats.push_back(t.format());
  }
  Table toc(0);
  toc.bytes().assign(std::begin(kMagic), std::end(kMagic));
  toc.Lsb32(kTableCount);
  uint32_t offset = sizeof kMagic + 4 + kTableCount * 16;
  for (uint32_t i = 0; i < kTableCount; ++i) {
    toc.Lsb32(types[i]);
    toc.Lsb32(formats[i]);
    toc.Lsb32(sizes[i]);
    toc.Lsb32(offset);
    offset += sizes[i];
  }
  head_ = std::move(toc.bytes());
  for (Table& t : before) Append(head_, t.bytes());
  tail_.assign(bitmapPadding, 0);
  for (Table& t : after) Append(tail_, t.bytes());
}

void PcfWriter::Write(const std::function<void(std::span<const uint8_t>)>& put) const {
  put(head_);
  // 1 is ink in PCF, as in BDF: the glyph's bytes inverted.
  const uint32_t bytes = font_.BytesPerGlyph();
  std::vector<uint8_t> piece;
  piece.reserve(kPieceBytes + bytes);
  for (const BdfGlyph* g : glyphs_) {
    const uint8_t* glyph = font_.Glyph(g->number);
    for (uint32_t i = 0; i < bytes; ++i) piece.push_back(static_cast<uint8_t>(~glyph[i]));
    if (piece.size() < kPieceBytes) continue;
    put(piece);
    piece.clear();
  }
  put(piece);
  put(tail_);
}

}  // namespace mojikit
