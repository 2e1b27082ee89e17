// A terminfo capability with parameters (cursor_address and the like) made
// into the bytes to send, as the terminfo library's tparm does, so that the
// terminal model needs no library loaded to move the cursor.
#pragma once

#include <string>
#include <string_view>

namespace mojikit {

// `capability` with %p1 = `first` and %p2 = `second`: the whole language of
// terminfo(5) (printf forms, constants, variables, arithmetic, %i and the
// %? %t %e %; conditions), numbers only.
std::string ExpandCapability(std::string_view capability, int first, int second);

}  // namespace mojikit
