// The program's entry: start-up, the parse, the lookup, the end of the run.
#include "front/command_line.h"
#include "platform/command_tail.h"
#include "platform/runtime.h"

int main(int argc, char** argv) {
  using namespace morlent;
  StartUp(argc, argv);
  LookupArgs args;
  if (ParseCommandLine(GetCommandTail(), args)) {
    // The lookup follows here.
  }
  EndRun(0);
}
