// The cost of one header judgement: a typical block, and the worst one,
// whose name area holds no zero byte to stop a scan early.
#include <benchmark/benchmark.h>

#include <vector>

#include "index/header_block.h"

namespace {

std::vector<unsigned char> TypicalBlock() {
  std::vector<unsigned char> block(2048, 0);
  const char body[] = "CUSTOMER\0NAME\0CITY\0ascii\0By City";
  std::copy(body, body + sizeof body, block.begin() + 209);
  block[33] = 1;
  return block;
}

void BM_JudgeTypical(benchmark::State& state) {
  std::vector<unsigned char> block = TypicalBlock();
  for (auto _ : state) {
    benchmark::DoNotOptimize(morlent::JudgeHeaderBlock(block, "ASCII", "BY CITY"));
  }
}
BENCHMARK(BM_JudgeTypical);

void BM_JudgeNoZeroByte(benchmark::State& state) {
  std::vector<unsigned char> block(2048, 'A');
  block[33] = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(morlent::JudgeHeaderBlock(block, "AAAAB", "L"));
  }
}
BENCHMARK(BM_JudgeNoZeroByte);

}  // namespace

BENCHMARK_MAIN();
