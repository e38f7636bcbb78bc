#include "platform/system.h"

namespace morlent {

namespace {

// The one system the run calls through.
constinit const System* theSystem = &kHostSystem;

}  // namespace

const System& TheSystem() { return *theSystem; }

void UseSystem(const System& system) { theSystem = &system; }

}  // namespace morlent
