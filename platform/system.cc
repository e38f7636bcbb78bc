#include "platform/system.h"

#include "platform/windows_port.h"

namespace morlent {

namespace {

// The one system the run calls through, and what only Windows adds to it.
// The host's port is set before any code runs: it is a constant's address.
constinit const System* theSystem = &kHostSystem;
const WindowsPort* theWindowsPort = kHostWindowsPort;

}  // namespace

const System& TheSystem() { return *theSystem; }

void UseSystem(const System& system) { theSystem = &system; }

const WindowsPort* TheWindowsPort() { return theWindowsPort; }

void UseWindowsPort(const WindowsPort* port) { theWindowsPort = port; }

}  // namespace morlent
