// The program's entry: start-up, the parse, the lookup, the end of the run.
#include <span>
#include <string_view>

#include "front/command_line.h"
#include "front/explain.h"
#include "front/help_text.h"
#include "front/print.h"
#include "front/result.h"
#include "platform/command_tail.h"
#include "platform/run.h"

int main(int argc, char** argv) {
  using namespace morlent;
  StartUp();
  TakeCommandLine(argc, argv);
  std::span<const std::string_view> arguments = ProgramArguments();

  // Recognised only as the sole argument: no command line a caller sends
  // for a lookup is so.
  if (arguments.size() == 1 && arguments[0] == "--help") {
    PrintInformation(kHelpText);
    EndRun(0);
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    PrintInformation(VersionText());
    EndRun(0);
  }
  bool explain = !arguments.empty() && arguments[0] == "--explain";

  LookupArgs args;
  if (ParseCommandLine(GetCommandTail(explain ? 1 : 0), args)) {
    if (explain) {
      RunLookup(args, ExplainTrace(args), ExplainEnd(args));
    } else {
      RunLookup(args);
    }
  }
  EndRun(0);
}
