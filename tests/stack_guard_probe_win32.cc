// Prints the stack protector's guard as morlent.exe's start-up set it, or
// with "fail" makes the call a protected function makes when its guard was
// overwritten. Linked as morlent.exe is.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {
extern uintptr_t __stack_chk_guard;  // NOLINT: the compiler's name
[[noreturn]] void __stack_chk_fail();
}

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "fail") == 0) {
    __stack_chk_fail();
  }
  std::printf("%016" PRIxPTR "\n", __stack_chk_guard);
  return 0;
}
