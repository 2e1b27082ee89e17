#include "platform/dos_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace mojikit {
namespace {

struct ErrnoCase {
  int err;
  uint16_t dos;
};

class DosErrorTest : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(DosErrorTest, MapsErrno) {
  EXPECT_EQ(DosErrorFromErrno(GetParam().err), GetParam().dos) << "errno " << GetParam().err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DosErrorTest,
    ::testing::Values(ErrnoCase{ENOENT, 2}, ErrnoCase{ENOTDIR, 3}, ErrnoCase{EMFILE, 4},
                      ErrnoCase{ENFILE, 4}, ErrnoCase{EACCES, 5}, ErrnoCase{EPERM, 5},
                      ErrnoCase{EISDIR, 5}, ErrnoCase{EROFS, 5}, ErrnoCase{EBADF, 6},
                      ErrnoCase{ENOMEM, 8}, ErrnoCase{ENOSPC, 0}, ErrnoCase{EDQUOT, 0},
                      ErrnoCase{EFBIG, 0},
                      // Everything else lands above 17, the general failure.
                      ErrnoCase{EIO, 31}, ErrnoCase{EINVAL, 31}, ErrnoCase{EXDEV, 31},
                      ErrnoCase{0, 31}, ErrnoCase{-1, 31}));

}  // namespace
}  // namespace mojikit
