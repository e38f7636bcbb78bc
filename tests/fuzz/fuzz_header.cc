// Fuzzes the header judgement with arbitrary blocks, lengths, sort orders
// and labels. Input: one byte for the sort order's length, one for the
// label's, the sort order, the label, then the bytes a file supplied.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "index/header_block.h"

using namespace morlent;

namespace {

void Require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

// A label read from a header as it is compared: with no lead bytes, its
// ASCII letters upper-cased.
std::string Compared(std::string label) {
  for (char& c : label) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return label;
}

bool SameJudgement(const IndexFileJudgement& a, const IndexFileJudgement& b) {
  return a.verdict == b.verdict && a.forwardLabel == b.forwardLabel &&
         a.backwardLabel == b.backwardLabel;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  std::size_t sortLength = data[0] % 32;
  std::size_t labelLength = data[1] % 32;
  if (size < 2 + sortLength + labelLength) {
    return 0;
  }
  const char* text = reinterpret_cast<const char*>(data + 2);
  std::string_view sortOrder(text, sortLength);
  std::string_view label(text + sortLength, labelLength);
  std::size_t start = 2 + sortLength + labelLength;
  // An exact copy, so that a read past the bytes supplied shows under ASan.
  std::vector<unsigned char> block(data + start, data + size);

  IndexFileJudgement got = JudgeHeaderBlock(block, sortOrder, label);
  Require(got.forwardLabel.size() <= kLabelCapacity && got.backwardLabel.size() <= kLabelCapacity);
  if (block.size() < kHeaderBlockSize) {
    Require(got.verdict == Verdict::TooShort);
    return 0;
  }
  std::string forward = Compared(got.forwardLabel);
  std::string backward = Compared(got.backwardLabel);
  Require(got.verdict != Verdict::MatchedForward || forward == label);
  Require(got.verdict != Verdict::MatchedBackward || (backward == label && forward != label));
  Require(got.verdict != Verdict::LabelsDiffer || (forward != label && backward != label));

  // Bytes past the block play no part.
  std::vector<unsigned char> exact(block.begin(), block.begin() + kHeaderBlockSize);
  Require(SameJudgement(got, JudgeHeaderBlock(exact, sortOrder, label)));
  std::vector<unsigned char> longer = exact;
  longer.resize(kHeaderBlockSize + 64, 'A');
  Require(SameJudgement(got, JudgeHeaderBlock(longer, sortOrder, label)));
  return 0;
}
