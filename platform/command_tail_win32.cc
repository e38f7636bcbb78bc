#include "platform/command_tail.h"
#include "platform/win32_call.h"

namespace morlent {

CommandLine TakeCommandLine(int /*argc*/, char** /*argv*/) {
  // Split here rather than by shell32, whose loading would cost more than
  // the whole run.
  std::string whole = Utf8FromWide(GetCommandLineW());
  return {.arguments = SplitCommandLine(whole), .tail = std::string(TailAfterProgramName(whole))};
}

}  // namespace morlent
