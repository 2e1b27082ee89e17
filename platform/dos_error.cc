#include "platform/dos_error.h"

#include <cerrno>
#include <utility>

namespace mojikit {
namespace {

constexpr uint16_t kDiskFull = 0;
// Above 17, so it is reported as "Some error caused abortion.".
constexpr uint16_t kGeneralFailure = 31;

// DOS meanings: 2 file not found, 3 path not found, 4 too many open files,
// 5 access denied, 6 invalid handle, 8 not enough memory.
constexpr std::pair<int, uint16_t> kErrnoToDos[] = {
    {ENOENT, 2},         {ENOTDIR, 3},        {EMFILE, 4},        {ENFILE, 4}, {EACCES, 5},
    {EPERM, 5},          {EISDIR, 5},         {EROFS, 5},         {EBADF, 6},  {ENOMEM, 8},
    {ENOSPC, kDiskFull}, {EDQUOT, kDiskFull}, {EFBIG, kDiskFull},
};

}  // namespace

uint16_t DosErrorFromErrno(int err) {
  for (const auto& [errnoValue, dosError] : kErrnoToDos) {
    if (errnoValue == err) return dosError;
  }
  return kGeneralFailure;
}

}  // namespace mojikit
