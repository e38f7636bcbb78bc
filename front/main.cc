// The program's entry: start-up, the parse, the lookup, the end of the run.
#include "front/command_line.h"
#include "front/result.h"
#include "platform/command_tail.h"
#include "platform/runtime.h"

int main(int argc, char** argv) {
  using namespace morlent;
  StartUp(argc, argv);
  LookupArgs args;
  if (ParseCommandLine(GetCommandTail(), args)) {
    RunLookup(args);
  }
  EndRun(0);
}
