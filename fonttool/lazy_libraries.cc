// FreeType, libpng, zlib and the WOFF2 encoder loaded when a job first calls them, not at every
// start: each function mojikit-font calls is defined here, opens its library
// on the first call and goes on to the library's own function. So
// `--version`, `info` and the other jobs that need none of them start as fast
// as mojikit; the libraries stay shared, for the system's security updates.
// A function of these libraries that is not listed here still works: the
// link then names the library itself, as before, and the start-up pays for it.
#include "fonttool/lazy_libraries.h"

#include <dlfcn.h>
#include <ft2build.h>
#include <png.h>
#include <woff2/encode.h>
#include <zlib.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_BITMAP_H
#include FT_FONT_FORMATS_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H

#include <string>

namespace mojikit {
namespace {

// The names the build found the libraries under.
constexpr const char* kFreeType = MOJIKIT_FREETYPE_SONAME;
// A soname carries the library's ABI version, so the library opened at run time has to fit the
// headers this file was compiled with. A name without a slash is looked for in the loader's usual
// places.
constexpr const char* kPng = MOJIKIT_PNG_SONAME;
constexpr const char* kZlib = MOJIKIT_ZLIB_SONAME;
constexpr const char* kWoff2Enc = MOJIKIT_WOFF2ENC_SONAME;

// Opens the library and returns the address of one function in it, or throws LibraryMissing.
// RTLD_NOW binds the library's own undefined symbols at once, so a broken library fails here with
// a message and not in the middle of a job. The lookup goes through the handle, which covers the
// library and its dependencies but not this program; a global lookup could find the function of
// the same name defined below, which would then call itself without end.
void* Function(const char* soname, const char* name) {
  // The loader counts the opens; the handle is never closed.
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  // After a failed open dlsym must not run: a null handle means RTLD_DEFAULT on Linux, a search of
  // the whole process, and the call would also replace the message dlopen left for dlerror.
  void* function = library ? dlsym(library, name) : nullptr;
  // One test covers both failures, a library that did not open and a library without this
  // function.
  if (function == nullptr) {
    // dlerror clears its message as it returns it, so it is read once and kept. It can be null
    // when a symbol exists but its address is null, hence the fallback text.
    const char* why = dlerror();
    throw LibraryMissing("cannot load " + std::string(name) + " from " + soname + ": " +
                         (why ? why : "not found"));
  }
  // Never null here, so the wrappers call the result without a test.
  return function;
}

// Gives the address the type F. For the C functions the macro takes F from the library's own
// header through decltype; for the WOFF2 functions it is written out by hand.
template <class F>
F Resolve(const char* soname, const char* name) {
  // C++ leaves this cast from an object pointer to the platform, and POSIX systems support it for
  // dlsym. Nothing checks that F fits the function found.
  return reinterpret_cast<F>(Function(soname, name));
}

}  // namespace
}  // namespace mojikit

// Each is looked up once, on its first call.
#define MOJIKIT_LAZY(library, result, name, parameters, arguments)              \
  extern "C" result name parameters {                                           \
    static const auto real = mojikit::Resolve<decltype(&name)>(library, #name); \
    return real arguments;                                                      \
  }

// This use defines an ordinary FT_Bitmap_Convert that the program's calls link to. Its first call
// looks up the string "FT_Bitmap_Convert" and keeps the pointer; later calls go straight through
// it. If the lookup throws, the static stays unset and the next call tries again. The wrappers
// hold no local with a destructor, so libpng's longjmp on an error can pass over their frames.
// Some entries are reached through header macros: inflateInit2 calls inflateInit2_, and png_jmpbuf
// calls png_set_longjmp_fn.
MOJIKIT_LAZY(mojikit::kFreeType, FT_Error, FT_Bitmap_Convert,
             (FT_Library library, const FT_Bitmap* source, FT_Bitmap* target, FT_Int alignment),
             (library, source, target, alignment))
MOJIKIT_LAZY(mojikit::kFreeType, FT_Error, FT_Bitmap_Done, (FT_Library library, FT_Bitmap* bitmap),
             (library, bitmap))
MOJIKIT_LAZY(mojikit::kFreeType, void, FT_Bitmap_Init, (FT_Bitmap * abitmap), (abitmap))
MOJIKIT_LAZY(mojikit::kFreeType, FT_Error, FT_Done_Face, (FT_Face face), (face))
MOJIKIT_LAZY(mojikit::kFreeType, FT_Error, FT_Done_FreeType, (FT_Library library), (library))
MOJIKIT_LAZY(mojikit::kFreeType, FT_Error, FT_Get_BDF_Charset_ID,
             (FT_Face face, const char** acharset_encoding, const char** acharset_registry),
             (face, acharset_encoding, acharset_registry))
MOJIKIT_LAZY(mojikit::kFreeType, FT_Error, FT_Get_BDF_Property,
             (FT_Face face, const char* prop_name, BDF_PropertyRec* aproperty),
             (face, prop_name, aproperty))
MOJIKIT_LAZY(mojikit::kFreeType, FT_UInt, FT_Get_Char_Index, (FT_Face face, FT_ULong charcode),
             (face, charcode))
MOJIKIT_LAZY(mojikit::kFreeType, FT_ULong, FT_Get_First_Char, (FT_Face face, FT_UInt* agindex),
             (face, agindex))
MOJIKIT_LAZY(mojikit::kFreeType, const char*, FT_Get_Font_Format, (FT_Face face), (face))
MOJIKIT_LAZY(mojikit::kFreeType, FT_ULong, FT_Get_Next_Char,
             (FT_Face face, FT_ULong char_code, FT_UInt* agindex), (face, char_code, agindex))
MOJIKIT_LAZY(mojikit::kFreeType, FT_Error, FT_Get_Sfnt_Name,
             (FT_Face face, FT_UInt idx, FT_SfntName* aname), (face, idx, aname))
MOJIKIT_LAZY(mojikit::kFreeType, FT_UInt, FT_Get_Sfnt_Name_Count, (FT_Face face), (face))
MOJIKIT_LAZY(mojikit::kFreeType, void*, FT_Get_Sfnt_Table, (FT_Face face, FT_Sfnt_Tag tag),
             (face, tag))
MOJIKIT_LAZY(mojikit::kFreeType, FT_Error, FT_Init_FreeType, (FT_Library * alibrary), (alibrary))
MOJIKIT_LAZY(mojikit::kFreeType, FT_Error, FT_Load_Glyph,
             (FT_Face face, FT_UInt glyph_index, FT_Int32 load_flags),
             (face, glyph_index, load_flags))
MOJIKIT_LAZY(mojikit::kFreeType, FT_Error, FT_Load_Sfnt_Table,
             (FT_Face face, FT_ULong tag, FT_Long offset, FT_Byte* buffer, FT_ULong* length),
             (face, tag, offset, buffer, length))
MOJIKIT_LAZY(mojikit::kFreeType, FT_Error, FT_New_Memory_Face,
             (FT_Library library, const FT_Byte* file_base, FT_Long file_size, FT_Long face_index,
              FT_Face* aface),
             (library, file_base, file_size, face_index, aface))
MOJIKIT_LAZY(mojikit::kFreeType, FT_Error, FT_Select_Charmap, (FT_Face face, FT_Encoding encoding),
             (face, encoding))
MOJIKIT_LAZY(mojikit::kFreeType, FT_Error, FT_Select_Size, (FT_Face face, FT_Int strike_index),
             (face, strike_index))
MOJIKIT_LAZY(mojikit::kFreeType, FT_Error, FT_Set_Charmap, (FT_Face face, FT_CharMap charmap),
             (face, charmap))
MOJIKIT_LAZY(mojikit::kFreeType, FT_Error, FT_Set_Pixel_Sizes,
             (FT_Face face, FT_UInt pixel_width, FT_UInt pixel_height),
             (face, pixel_width, pixel_height))
MOJIKIT_LAZY(mojikit::kZlib, int, inflate, (z_streamp strm, int flush), (strm, flush))
MOJIKIT_LAZY(mojikit::kZlib, int, inflateEnd, (z_streamp strm), (strm))
MOJIKIT_LAZY(mojikit::kZlib, int, inflateInit2_,
             (z_streamp strm, int windowBits, const char* version, int stream_size),
             (strm, windowBits, version, stream_size))
MOJIKIT_LAZY(mojikit::kPng, png_infop, png_create_info_struct, (png_const_structrp png_ptr),
             (png_ptr))
MOJIKIT_LAZY(mojikit::kPng, png_structp, png_create_write_struct,
             (png_const_charp user_png_ver, png_voidp error_ptr, png_error_ptr error_fn,
              png_error_ptr warn_fn),
             (user_png_ver, error_ptr, error_fn, warn_fn))
MOJIKIT_LAZY(mojikit::kPng, void, png_destroy_write_struct,
             (png_structpp png_ptr_ptr, png_infopp info_ptr_ptr), (png_ptr_ptr, info_ptr_ptr))
MOJIKIT_LAZY(mojikit::kPng, png_voidp, png_get_io_ptr, (png_const_structrp png_ptr), (png_ptr))
MOJIKIT_LAZY(mojikit::kPng, int, png_image_begin_read_from_memory,
             (png_imagep image, png_const_voidp memory, size_t size), (image, memory, size))
MOJIKIT_LAZY(mojikit::kPng, int, png_image_finish_read,
             (png_imagep image, png_const_colorp background, void* buffer, png_int_32 row_stride,
              void* colormap),
             (image, background, buffer, row_stride, colormap))
MOJIKIT_LAZY(mojikit::kPng, void, png_image_free, (png_imagep image), (image))
MOJIKIT_LAZY(mojikit::kPng, void, png_set_IHDR,
             (png_const_structrp png_ptr, png_inforp info_ptr, png_uint_32 width,
              png_uint_32 height, int bit_depth, int color_type, int interlace_method,
              int compression_method, int filter_method),
             (png_ptr, info_ptr, width, height, bit_depth, color_type, interlace_method,
              compression_method, filter_method))
MOJIKIT_LAZY(mojikit::kPng, void, png_set_compression_level, (png_structrp png_ptr, int level),
             (png_ptr, level))
MOJIKIT_LAZY(mojikit::kPng, void, png_set_compression_strategy,
             (png_structrp png_ptr, int strategy), (png_ptr, strategy))
MOJIKIT_LAZY(mojikit::kPng, void, png_set_filter, (png_structrp png_ptr, int method, int filters),
             (png_ptr, method, filters))
MOJIKIT_LAZY(mojikit::kPng, jmp_buf*, png_set_longjmp_fn,
             (png_structrp png_ptr, png_longjmp_ptr longjmp_fn, size_t jmp_buf_size),
             (png_ptr, longjmp_fn, jmp_buf_size))
MOJIKIT_LAZY(mojikit::kPng, void, png_set_write_fn,
             (png_structrp png_ptr, png_voidp io_ptr, png_rw_ptr write_data_fn,
              png_flush_ptr output_flush_fn),
             (png_ptr, io_ptr, write_data_fn, output_flush_fn))
MOJIKIT_LAZY(mojikit::kPng, void, png_write_end, (png_structrp png_ptr, png_inforp info_ptr),
             (png_ptr, info_ptr))
MOJIKIT_LAZY(mojikit::kPng, void, png_write_info, (png_structrp png_ptr, png_const_inforp info_ptr),
             (png_ptr, info_ptr))
MOJIKIT_LAZY(mojikit::kPng, void, png_write_row, (png_structrp png_ptr, png_const_bytep row),
             (png_ptr, row))

// The WOFF2 encoder is C++: its functions are found by their mangled names,
// and only plain values and its own parameter record cross between it and us.
namespace woff2 {

// The mangled name spells out the parameter types: PKh is const uint8_t*, and m is unsigned long
// for size_t. Where size_t is another type the name differs, and the first call throws
// LibraryMissing.
size_t MaxWOFF2CompressedSize(const uint8_t* data, size_t length) {
  static const auto real = mojikit::Resolve<size_t (*)(const uint8_t*, size_t)>(
      mojikit::kWoff2Enc, "_ZN5woff222MaxWOFF2CompressedSizeEPKhm");
  return real(data, length);
}

// The caller sizes `result` with MaxWOFF2CompressedSize and passes that capacity in
// *result_length, which comes back as the bytes used. `params` crosses by reference and the
// library reads it by its own layout, so woff2/encode.h must match the library loaded.
bool ConvertTTFToWOFF2(const uint8_t* data, size_t length, uint8_t* result, size_t* result_length,
                       const WOFF2Params& params) {
  // The pointer type and the mangled name have to change together. The lookup fails when the
  // name's parameters are wrong, but a wrong return type goes unnoticed, since the name does not
  // carry it.
  static const auto real =
      mojikit::Resolve<bool (*)(const uint8_t*, size_t, uint8_t*, size_t*, const WOFF2Params&)>(
          mojikit::kWoff2Enc, "_ZN5woff217ConvertTTFToWOFF2EPKhmPhPmRKNS_11WOFF2ParamsE");
  // The encoder's own failure comes back as false; only a library that cannot be loaded throws.
  return real(data, length, result, result_length, params);
}

}  // namespace woff2
