#include "platform/system.h"

#include "platform/windows_port.h"

namespace morlent {

namespace {

// The one system the run calls through, and what only Windows adds to it.
constinit const System* theSystem = &kHostSystem;
constinit const WindowsPort* theWindowsPort = nullptr;
constinit bool portChosen = false;

}  // namespace

const System& TheSystem() { return *theSystem; }

void UseSystem(const System& system) { theSystem = &system; }

const WindowsPort* TheWindowsPort() { return portChosen ? theWindowsPort : kHostWindowsPort; }

void UseWindowsPort(const WindowsPort* port) {
  theWindowsPort = port;
  portChosen = true;
}

}  // namespace morlent
