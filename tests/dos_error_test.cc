/*
 * Checks the mapping from errno values to DOS error codes, one table entry per test, with each
 * test named after its errno.
 */
#include "platform/dos_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace mojikit {
namespace {

struct ErrnoCase {
  int err;
  uint16_t dos;
};

// ENOENT and the like; numbers with no name as NoError or ErrnoMinus1.
std::string ErrnoName(int err) {
  if (err == 0) return "NoError";
  if (const char* name = strerrorname_np(err)) return name;
  // A minus sign is not allowed in a Google Test name, so -1 is spelled out as ErrnoMinus1.
  // Numbers the C library has no name for arrive here because strerrorname_np returns null for
  // them.
  return "Errno" + (err < 0 ? "Minus" + std::to_string(-err) : std::to_string(err));
}

class DosErrorTest : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(DosErrorTest, MapsErrno) {
  EXPECT_EQ(DosErrorFromErrno(GetParam().err), GetParam().dos) << "errno " << GetParam().err;
}

// Several errno values share one DOS code: a used-up quota and a file grown too large both count
// as a full disk. Values that are no error at all, 0 and -1, must still give a code, the general
// failure.
INSTANTIATE_TEST_SUITE_P(
    Table, DosErrorTest,
    ::testing::Values(ErrnoCase{ENOENT, kDosFileNotFound}, ErrnoCase{ENOTDIR, kDosPathNotFound},
                      ErrnoCase{ENAMETOOLONG, kDosPathNotFound}, ErrnoCase{ELOOP, kDosPathNotFound},
                      ErrnoCase{EMFILE, kDosTooManyOpenFiles},
                      ErrnoCase{ENFILE, kDosTooManyOpenFiles}, ErrnoCase{EACCES, kDosAccessDenied},
                      ErrnoCase{EPERM, kDosAccessDenied}, ErrnoCase{EISDIR, kDosAccessDenied},
                      ErrnoCase{EROFS, kDosAccessDenied}, ErrnoCase{EBADF, kDosInvalidHandle},
                      ErrnoCase{ENOMEM, kDosNotEnoughMemory}, ErrnoCase{ENOSPC, kDosDiskFull},
                      ErrnoCase{EDQUOT, kDosDiskFull}, ErrnoCase{EFBIG, kDosDiskFull},
                      // Everything else lands above 17, the general failure.
                      ErrnoCase{EIO, kDosGeneralFailure}, ErrnoCase{EINVAL, kDosGeneralFailure},
                      ErrnoCase{EXDEV, kDosGeneralFailure}, ErrnoCase{0, kDosGeneralFailure},
                      ErrnoCase{-1, kDosGeneralFailure}),
    [](const auto& info) { return ErrnoName(info.param.err); });

}  // namespace
}  // namespace mojikit
