/*
 * Encodes PNG images through libpng, asking the caller for one row at a time. Encode does the work
 * for both ways out and differs just in the write callback: one appends to a vector, the other
 * writes to the stream of an AtomicFile, which WritePngFile commits at the end.
 */
#include "fonttool/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>

#include "fonttool/font_file.h"

namespace mojikit {
namespace {

// The image through `write`, which gets `io` and each piece libpng makes.
// False when libpng fails.
bool Encode(const PngFormat& f, const PngRow& row, png_rw_ptr write, void* io) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp, also from the calls further down, so
  // both structs are released here. If creation failed, the null test keeps png_jmpbuf from being
  // reached.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, io, write, nullptr);
  if (f.flatRuns) {
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  }
  png_set_IHDR(png, info, f.width, f.height, f.bitDepth,
               f.rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows are asked for once each, from top to bottom, so `row` may reuse one buffer.
  for (uint32_t y = 0; y < f.height; ++y) png_write_row(png, row(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// A failed write shows in the stream's error flag, which Commit checks.
void WriteToStream(png_structp png, png_bytep data, png_size_t length) {
  std::fwrite(data, 1, length, static_cast<std::FILE*>(png_get_io_ptr(png)));
}

}  // namespace

std::vector<uint8_t> EncodePng(const PngFormat& format, const PngRow& row) {
  std::vector<uint8_t> out;
  // Drops the pieces already gathered, so a caller does not get half an image.
  if (!Encode(format, row, AppendToVector, &out)) return {};
  return out;
}

Status WritePngFile(const std::string& path, const PngFormat& format, const PngRow& row,
                    const std::function<Status()>& ready) {
  Expected<AtomicFile> file = AtomicFile::Create(path);
  if (!file.ok()) return file.error();
  if (!Encode(format, row, WriteToStream, file.value().stream())) {
    return "cannot write the PNG image '" + path + "'";
  }
  // Asked while the image is still uncommitted: an objection returns before Commit, and `path`
  // keeps what it had.
  if (Status why = ready(); !why.empty()) return why;
  return file.value().Commit();
}

}  // namespace mojikit
