// The places of the run's own steps that stop it, as the run-time error
// report prints them. Each layer keeps the places of its own steps in a
// table like this one (front/report_places.h, index/report_places.h).
#pragma once

#include <cstdint>

namespace morlent {

// Where a strict step failed, printed as the place of a run-time error report
// (high half, a colon, low half, in hexadecimal). The run's own steps are
// named here; each layer above names the places of its own steps (high half
// 2 for the front end, 3 for the index search) as Place values.
enum class Place : std::uint32_t {
  StandardOutputFlush = 0x00010001,
  OutOfMemory = 0x00010002,       // memory ran out for the run, or in a quiet step
  OutOfDescriptors = 0x00010003,  // descriptors ran out in a quiet step
  StartUp = 0x00010004,           // a closed standard file could not be opened on the null device
};

}  // namespace morlent
