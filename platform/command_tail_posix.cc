/*
 * Hands over argv past the program's name, without a raw tail.
 */
#include "platform/command_tail.h"

namespace morlent {

CommandLine TakeCommandLine(int argc, char** argv) {
  return {.arguments = {argv + (argc > 0 ? 1 : 0), argv + argc}, .tail = std::nullopt};
}

}  // namespace morlent
