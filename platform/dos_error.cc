/*
 * Translates an errno value by searching a small table in order, with one general code for
 * whatever has no row.
 */
#include "platform/dos_error.h"

#include <cerrno>
#include <utility>

namespace mojikit {
namespace {

// Rows giving kDosDiskFull yield 0, so a caller can't read 0 as success.
constexpr std::pair<int, uint16_t> kErrnoToDos[] = {
    {ENOENT, kDosFileNotFound}, {ENOTDIR, kDosPathNotFound},    {ENAMETOOLONG, kDosPathNotFound},
    {ELOOP, kDosPathNotFound},  {EMFILE, kDosTooManyOpenFiles}, {ENFILE, kDosTooManyOpenFiles},
    {EACCES, kDosAccessDenied}, {EPERM, kDosAccessDenied},      {EISDIR, kDosAccessDenied},
    {EROFS, kDosAccessDenied},  {EBADF, kDosInvalidHandle},     {ENOMEM, kDosNotEnoughMemory},
    {ENOSPC, kDosDiskFull},     {EDQUOT, kDosDiskFull},         {EFBIG, kDosDiskFull},
};

}  // namespace

uint16_t DosErrorFromErrno(int err) {
  for (const auto& [errnoValue, dosError] : kErrnoToDos) {
    if (errnoValue == err) return dosError;
  }
  // An err of 0 also ends here.
  return kDosGeneralFailure;
}

}  // namespace mojikit
