// An open file of the system: a descriptor on POSIX, a HANDLE on Windows,
// held in one integer type so that the records above need no system header.
#pragma once

#include <cstdint>

namespace morlent {

using SystemHandle = std::intptr_t;
inline constexpr SystemHandle kNoHandle = -1;  // also Windows' invalid handle

}  // namespace morlent
