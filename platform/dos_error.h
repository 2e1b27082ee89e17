// The DOS error numbers that the tool's messages are keyed by, and how the
// errors of the Linux file calls map onto them.
#pragma once

#include <cstdint>

namespace mojikit {

// DOS gives 0 no meaning; here it stands for "the disk is full", which is
// also how a short write is reported.
inline constexpr uint16_t kDosDiskFull = 0;
inline constexpr uint16_t kDosInvalidFunction = 1;
inline constexpr uint16_t kDosFileNotFound = 2;
inline constexpr uint16_t kDosPathNotFound = 3;
inline constexpr uint16_t kDosTooManyOpenFiles = 4;
inline constexpr uint16_t kDosAccessDenied = 5;
inline constexpr uint16_t kDosInvalidHandle = 6;
inline constexpr uint16_t kDosMemoryBlocksDestroyed = 7;
inline constexpr uint16_t kDosNotEnoughMemory = 8;
inline constexpr uint16_t kDosInvalidMemoryBlock = 9;
inline constexpr uint16_t kDosInvalidEnvironment = 10;
inline constexpr uint16_t kDosInvalidFormat = 11;
inline constexpr uint16_t kDosInvalidAccessCode = 12;
inline constexpr uint16_t kDosInvalidData = 13;
inline constexpr uint16_t kDosNoMeaning = 14;  // unused by DOS: its message serves every such code
inline constexpr uint16_t kDosInvalidDrive = 15;
inline constexpr uint16_t kDosCurrentDirectoryRemoved = 16;
inline constexpr uint16_t kDosNotSameDevice = 17;
// Above 17, so it is reported as "Some error caused abortion.".
inline constexpr uint16_t kDosGeneralFailure = 31;
// Another run holds the file open for writing.
inline constexpr uint16_t kDosSharingViolation = 32;

// The DOS error number for errno value `err`; kDosGeneralFailure for every
// error without a closer DOS meaning.
uint16_t DosErrorFromErrno(int err);

}  // namespace mojikit
