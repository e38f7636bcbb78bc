// The places of the front end's strict steps, as the run-time error report
// prints them.
#pragma once

#include "platform/report_places.h"

namespace morlent {

inline constexpr Place kUsageLinePlace{0x00020001};
inline constexpr Place kResultCreatePlace{0x00020002};  // also a result that is a table file
inline constexpr Place kResultLineEndPlace{0x00020003};
inline constexpr Place kResultClosePlace{0x00020004};
inline constexpr Place kInformationTextPlace{0x00020005};  // the help text or the version

}  // namespace morlent
