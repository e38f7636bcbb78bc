// The places of the index search's steps that stop the run, as the run-time
// error report prints them.
#pragma once

#include "platform/report_places.h"

namespace morlent {

inline constexpr Place kCandidateClosePlace{0x00030001};
inline constexpr Place kCandidateUnknownPlace{0x00030002};  // none matched, one was not judged
inline constexpr Place kListingCutShortPlace{0x00030003};   // the listing failed once begun
inline constexpr Place kFolderNotListedPlace{0x00030004};   // the folder could not be listed

}  // namespace morlent
