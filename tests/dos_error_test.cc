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
    ::testing::Values(ErrnoCase{ENOENT, kDosFileNotFound}, ErrnoCase{ENOTDIR, kDosPathNotFound},
                      ErrnoCase{EMFILE, kDosTooManyOpenFiles},
                      ErrnoCase{ENFILE, kDosTooManyOpenFiles}, ErrnoCase{EACCES, kDosAccessDenied},
                      ErrnoCase{EPERM, kDosAccessDenied}, ErrnoCase{EISDIR, kDosAccessDenied},
                      ErrnoCase{EROFS, kDosAccessDenied}, ErrnoCase{EBADF, kDosInvalidHandle},
                      ErrnoCase{ENOMEM, kDosNotEnoughMemory}, ErrnoCase{ENOSPC, kDosDiskFull},
                      ErrnoCase{EDQUOT, kDosDiskFull}, ErrnoCase{EFBIG, kDosDiskFull},
                      // Everything else lands above 17, the general failure.
                      ErrnoCase{EIO, kDosGeneralFailure}, ErrnoCase{EINVAL, kDosGeneralFailure},
                      ErrnoCase{EXDEV, kDosGeneralFailure}, ErrnoCase{0, kDosGeneralFailure},
                      ErrnoCase{-1, kDosGeneralFailure}));

}  // namespace
}  // namespace mojikit
