// The stack protector's guard and its failure calls on Windows, in place of
// mingw-w64's libssp: that one seeds the guard through CryptGenRandom, which
// brings ADVAPI32 and the cryptographic provider into every start of the
// program and doubles its start-up. Built without the stack protector, so
// that no frame here checks a guard that this file is still setting.
#include <windows.h>

#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

extern "C" {

// Read by every protected function; set before main by SeedStackGuard.
// The first byte (the lowest, on a little-endian processor) stays 0, so
// that a string copy that runs over the end cannot write the guard back.
uintptr_t __stack_chk_guard = 0x00000aff0d0a0000ULL;  // NOLINT(bugprone-reserved-identifier)

namespace {

// A failed check ends the process at once, without running anything of a
// process whose stack is no longer its own: the fast fail Windows' own
// run-time gives (reported as 0xC0000409), else the plain end with that
// status on a Windows without it.
[[noreturn]] void FailFast(unsigned code) {
#if defined(__x86_64__)
  if (IsProcessorFeaturePresent(PF_FASTFAIL_AVAILABLE)) {
    __asm__ volatile("int $0x29" : : "c"(code) : "memory");
  }
#else
  (void)code;
#endif
  TerminateProcess(GetCurrentProcess(), STATUS_STACK_BUFFER_OVERRUN);
  __builtin_unreachable();
}

// The finaliser of splitmix64: every input bit reaches every output bit, so
// that sources which differ from run to run only in their low bits (a time,
// a counter) give guards that differ in the high bits too.
uint64_t Mix(uint64_t value) {
  value ^= value >> 30;
  value *= 0xbf58476d1ce4e5b9ULL;
  value ^= value >> 27;
  value *= 0x94d049bb133111ebULL;
  value ^= value >> 31;
  return value;
}

#if defined(__x86_64__)
// Up to ten tries, as the processor's makers advise for a busy generator;
// 0 where the processor has none (as Windows knows it) or gave nothing.
__attribute__((target("rdrnd"))) uint64_t HardwareRandom() {
  if (!IsProcessorFeaturePresent(PF_RDRAND_INSTRUCTION_AVAILABLE)) {
    return 0;
  }
  unsigned long long value = 0;
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (_rdrand64_step(&value) != 0) {
      return value;
    }
  }
  return 0;
}
#else
uint64_t HardwareRandom() { return 0; }
#endif

// What Windows' run-time mixes for its security cookie (the system time,
// the process and thread, the tick count, the performance counter), with an
// address of this frame (random under ASLR) and the processor's generator.
// Runs before every other constructor.
__attribute__((constructor(101))) void SeedStackGuard() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  uint64_t seed = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  seed = Mix(seed ^ GetCurrentProcessId());
  seed = Mix(seed ^ (static_cast<uint64_t>(GetCurrentThreadId()) << 32));
  seed = Mix(seed ^ GetTickCount64());
  seed = Mix(seed ^ static_cast<uint64_t>(counter.QuadPart));
  seed = Mix(seed ^ reinterpret_cast<uintptr_t>(&counter));
  seed = Mix(seed ^ HardwareRandom());
  __stack_chk_guard = static_cast<uintptr_t>(seed & ~uint64_t{0xff});
}

}  // namespace

// The names the compiler and mingw-w64's checked calls use.
// NOLINTBEGIN(bugprone-reserved-identifier)

// A protected function whose guard was overwritten:
// FAST_FAIL_STACK_COOKIE_CHECK_FAILURE.
[[noreturn]] void __stack_chk_fail() { FailFast(2); }

// A checked buffer call (_FORTIFY_SOURCE) that would have run over:
// FAST_FAIL_RANGE_CHECK_FAILURE. mingw-w64's string.h declares it, without
// the attribute.
void __chk_fail() { FailFast(8); }

// NOLINTEND(bugprone-reserved-identifier)

}  // extern "C"
