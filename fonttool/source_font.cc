#include "fonttool/source_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_BITMAP_H
#include <zlib.h>

#include <cmath>
#include <cstring>

#include "font/font_header.h"
#include "fonttool/font_file.h"

namespace mojikit {
namespace {

constexpr uint8_t kGzipMagic[] = {0x1F, 0x8B};
constexpr size_t kInflateChunk = 1 << 20;

bool StartsWithNoCase(const char* text, const char* prefix) {
  for (; *prefix != '\0'; ++text, ++prefix) {
    if (*text == '\0' || (*text | 0x20) != (*prefix | 0x20)) return false;
  }
  return true;
}

int FloorHalf(int value) { return value >= 0 ? value / 2 : -((1 - value) / 2); }

}  // namespace

struct SourceFont::Handles {
  std::vector<uint8_t> data;  // the face reads its bytes from here
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_Bitmap converted;

  Handles() { FT_Bitmap_Init(&converted); }
  ~Handles() {
    if (library != nullptr) FT_Bitmap_Done(library, &converted);
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

Expected<std::vector<uint8_t>> Gunzip(std::vector<uint8_t> bytes) {
  using Result = Expected<std::vector<uint8_t>>;
  if (bytes.size() < 2 || std::memcmp(bytes.data(), kGzipMagic, 2) != 0) return bytes;
  z_stream z{};
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return Result::Failure("zlib cannot start");
  std::vector<uint8_t> out;
  z.next_in = bytes.data();
  z.avail_in = static_cast<uInt>(bytes.size());
  int status = Z_OK;
  while (status == Z_OK) {
    const size_t done = out.size();
    out.resize(done + kInflateChunk);
    z.next_out = out.data() + done;
    z.avail_out = static_cast<uInt>(kInflateChunk);
    status = inflate(&z, Z_NO_FLUSH);
    out.resize(out.size() - z.avail_out);
    if (status == Z_BUF_ERROR && z.avail_in == 0) break;  // the data ends too soon
  }
  inflateEnd(&z);
  if (status != Z_STREAM_END) return Result::Failure("its gzip data are damaged");
  return out;
}

SourceFont::SourceFont(std::unique_ptr<Handles> handles) : h_(std::move(handles)) {}
SourceFont::SourceFont(SourceFont&&) noexcept = default;
SourceFont::~SourceFont() = default;

Expected<SourceFont> SourceFont::Open(const std::string& path, std::optional<uint16_t> size,
                                      const JisUnicode& jis) {
  using Result = Expected<SourceFont>;
  Expected<std::vector<uint8_t>> read = ReadFileBytes(path);
  if (!read.ok()) return Result::Failure(read.error());
  Expected<std::vector<uint8_t>> bytes = Gunzip(std::move(read).value());
  if (!bytes.ok()) return Result::Failure("'" + path + "': " + bytes.error());

  auto h = std::make_unique<Handles>();
  h->data = std::move(bytes).value();
  if (FT_Init_FreeType(&h->library) != 0) return Result::Failure("FreeType cannot start");
  if (FT_New_Memory_Face(h->library, h->data.data(), static_cast<FT_Long>(h->data.size()), 0,
                         &h->face) != 0) {
    h->face = nullptr;
    return Result::Failure("'" + path + "' is not a font that FreeType can read");
  }
  SourceFont font(std::move(h));
  font.jis_ = &jis;
  Status why = font.ChooseEncoding();
  if (why.empty()) why = font.ChooseSize(size);
  if (!why.empty()) return Result::Failure("'" + path + "' " + why);
  return font;
}

Status SourceFont::ChooseEncoding() {
  FT_Face face = h_->face;
  const char* encoding = nullptr;
  const char* registry = nullptr;
  if (FT_Get_BDF_Charset_ID(face, &encoding, &registry) == 0 && registry != nullptr &&
      StartsWithNoCase(registry, "JISX0208")) {
    // The bitmap drivers keep the JIS codes as they are in their one character map.
    if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
    jisEncoded_ = true;
    return {};
  }
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) return {};
  return "has neither JIS X 0208 codes nor a Unicode character map";
}

Status SourceFont::ChooseSize(std::optional<uint16_t> size) {
  FT_Face face = h_->face;
  scalable_ = FT_IS_SCALABLE(face);
  if (scalable_) {
    if (!size) return "is an outline font: give the box in dots with --size";
    if (FT_Set_Pixel_Sizes(face, 0, *size) != 0)
      return "cannot be scaled to " + std::to_string(*size);
    box_ = *size;
    const double perUnit = static_cast<double>(box_) / face->units_per_EM;
    const double line = (face->ascender - face->descender) * perUnit;
    baseline_ = static_cast<int>(std::lround((box_ - line) / 2 + face->ascender * perUnit));
    return {};
  }
  int best = -1;
  for (int i = 0; i < face->num_fixed_sizes; ++i) {
    const int height = face->available_sizes[i].height;
    const bool fits = !size || height <= *size;
    if (fits && (best < 0 || height > face->available_sizes[best].height)) best = i;
  }
  if (face->num_fixed_sizes == 0) return "has neither bitmaps nor outlines";
  if (best < 0) return "has no bitmaps as small as the box of " + std::to_string(*size) + " dots";
  if (FT_Select_Size(face, best) != 0) return "cannot give its bitmaps";
  const int strike = face->available_sizes[best].height;
  box_ = size.value_or(static_cast<uint16_t>(strike));
  if (box_ % 8 != 0 || box_ < 8 || box_ > kMaxGlyphWidth) {
    return "has bitmaps of " + std::to_string(strike) +
           " dots: give a box with --size, a multiple of 8 from 8 to 80";
  }
  int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
  int descent = static_cast<int>(-(face->size->metrics.descender >> 6));
  if (ascent + descent <= 0) ascent = strike, descent = 0;
  baseline_ = FloorHalf(box_ - (ascent + descent)) + ascent;
  return {};
}

std::string SourceFont::Describe() const {
  const std::string kind = scalable_
                               ? "outlines at " + std::to_string(box_) + " dots"
                               : std::to_string(h_->face->size->metrics.y_ppem) + "-dot bitmaps";
  return kind + ", " + (jisEncoded_ ? "JIS X 0208 codes" : "Unicode through EUC-JP");
}

std::optional<SourceGlyph> SourceFont::Load(uint16_t jis) {
  FT_Face face = h_->face;
  const FT_ULong code = jisEncoded_ ? jis : jis_->ToUnicode(jis);
  if (code == 0) return std::nullopt;
  const FT_UInt index = FT_Get_Char_Index(face, code);
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
    return std::nullopt;
  }
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap* bitmap = &slot->bitmap;
  const bool mono = bitmap->pixel_mode == FT_PIXEL_MODE_MONO;
  if (!mono && bitmap->pixel_mode != FT_PIXEL_MODE_GRAY) {
    if (FT_Bitmap_Convert(h_->library, bitmap, &h_->converted, 1) != 0) return std::nullopt;
    for (uint32_t i = 0; i < h_->converted.rows * static_cast<uint32_t>(h_->converted.pitch); ++i) {
      h_->converted.buffer[i] = h_->converted.buffer[i] * 2 >= h_->converted.num_grays ? 255 : 0;
    }
    bitmap = &h_->converted;
  }
  SourceGlyph g;
  // A bitmap glyph may give a box but no bits at all: it has no ink.
  const bool bits = bitmap->buffer != nullptr;
  g.width = bits ? bitmap->width : 0;
  g.rows = bits ? bitmap->rows : 0;
  g.pitch = bitmap->pitch;
  g.buffer = bitmap->buffer;
  g.mono = mono;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  return g;
}

uint32_t SourceFont::CountJisGlyphsNotIn(const std::vector<bool>& wanted) const {
  if (!jisEncoded_) return 0;
  uint32_t count = 0;
  FT_UInt index = 0;
  for (FT_ULong code = FT_Get_First_Char(h_->face, &index); index != 0;
       code = FT_Get_Next_Char(h_->face, code, &index)) {
    const std::optional<GridCell> cell =
        code <= 0xFFFF ? CellOfJis(static_cast<uint16_t>(code)) : std::nullopt;
    if (!cell || !wanted[FullNumberOfCell(*cell) - 1]) ++count;
  }
  return count;
}

}  // namespace mojikit
