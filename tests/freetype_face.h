// FreeType for a test: the library for the test's life, and a face read from
// bytes kept here, since FreeType reads them in place.
#pragma once

#include <ft2build.h>
#include <gtest/gtest.h>

#include FT_FREETYPE_H

#include <utility>
#include <vector>

#include "tests/fonttool_text_support.h"

namespace mojikit::test {

class WithFreeTypeFace : public WithJisTable {
 protected:
  void SetUp() override {
    WithJisTable::SetUp();
    ASSERT_EQ(FT_Init_FreeType(&library_), 0);
  }
  void TearDown() override {
    if (face_ != nullptr) FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  // Opens the bytes as the face, in place of the one before.
  void OpenFace(std::vector<uint8_t> bytes) {
    if (face_ != nullptr) FT_Done_Face(std::exchange(face_, nullptr));
    bytes_ = std::move(bytes);
    ASSERT_EQ(
        FT_New_Memory_Face(library_, bytes_.data(), static_cast<FT_Long>(bytes_.size()), 0, &face_),
        0);
  }

  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  std::vector<uint8_t> bytes_;
};

}  // namespace mojikit::test
