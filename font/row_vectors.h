// Four rows of ink words as one vector, for the kernels that are built both
// for AVX2 and without it: the compiler lowers the operations to AVX2 in the
// functions built for it and to SSE2 pairs elsewhere.
#pragma once

#include <cstdint>
#include <cstring>

namespace mojikit {

using Rows4 = uint64_t __attribute__((vector_size(32)));

}  // namespace mojikit

// Loads and stores of four rows; macros, as a vector passed by value would
// change the calling convention between the builds for and without AVX2.
#define MOJIKIT_LOAD4(v, p) std::memcpy(&(v), (p), sizeof(::mojikit::Rows4))
#define MOJIKIT_STORE4(p, v) std::memcpy((p), &(v), sizeof(::mojikit::Rows4))
