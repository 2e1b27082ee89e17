// How the errors of the Linux file calls map onto the DOS error numbers that
// the tool's messages are keyed by.
#pragma once

#include <cstdint>

namespace mojikit {

// The DOS error number for errno value `err`; 0 means the disk is full and 31
// stands for every error without a closer DOS meaning.
uint16_t DosErrorFromErrno(int err);

}  // namespace mojikit
