#include "index/header_block.h"

#include <algorithm>
#include <optional>

#include "platform/code_page.h"

namespace morlent {

namespace {

// Whether the byte at position is upper-cased: not a trail byte.
bool Folds(const CharacterStarts* starts, std::size_t position) {
  return starts == nullptr || starts->At(position);
}

// A label as the header holds it, and as it is compared: upper-cased where
// a letter stands on its own, not as the second byte of a character.
struct Label {
  std::string held;
  std::string compared;
};

// A label starts at start and ends at a zero byte, at 25 bytes or at the end
// of the block, whichever comes first; a character of two bytes is never
// cut in half, so such a label may end at 24.
Label ReadLabel(const NameArea& area, std::size_t start, const CharacterStarts* starts) {
  Label label;
  for (std::size_t p = start;
       p <= NameArea::kLast && area.At(p) != 0 && label.held.size() < kLabelCapacity; ++p) {
    if (label.held.size() == kLabelCapacity - 1 && starts != nullptr && p < NameArea::kLast &&
        starts->At(p) && !starts->At(p + 1)) {
      break;
    }
    char c = static_cast<char>(area.At(p));
    label.held += c;
    label.compared += Folds(starts, p) ? UpperCaseAscii(c) : c;
  }
  return label;
}

}  // namespace

CharacterStarts::CharacterStarts(const NameArea& area, LeadBytes leadBytes) {
  for (std::size_t p = 1; p <= NameArea::kLast;) {
    starts_[p] = true;
    unsigned char byte = area.At(p);
    bool pair = byte != 0 && leadBytes[byte] != 0 && p < NameArea::kLast && area.At(p + 1) != 0;
    p += pair ? 2 : 1;
  }
  starts_[NameArea::kLast + 1] = true;  // the end of the area ends a character
}

void UpperCaseHeaderText(std::string& text, LeadBytes leadBytes) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (leadBytes != nullptr && leadBytes[static_cast<unsigned char>(text[i])] != 0) {
      ++i;  // the trail byte stays as it is
      continue;
    }
    text[i] = UpperCaseAscii(text[i]);
  }
}

NameArea::NameArea(std::span<const unsigned char, kHeaderBlockSize> block) {
  std::size_t start = kFixedPartSize + kFieldEntrySize * block[kFieldCountOffset];
  std::copy(block.begin() + static_cast<std::ptrdiff_t>(start), block.end(), bytes_.begin());
}

std::size_t FindSortOrder(const NameArea& area, std::string_view name, std::size_t from,
                          std::size_t to, const CharacterStarts* starts) {
  if (name.empty()) {
    return from;
  }
  // Positions outside the area are never read, whatever the caller asks.
  to = std::min(to, NameArea::kLast);
  for (std::size_t i = std::max<std::size_t>(from, 1); i + name.size() - 1 <= to; ++i) {
    if (!Folds(starts, i)) {
      continue;  // no match begins inside a character
    }
    std::size_t j = 0;
    while (j < name.size()) {
      char c = static_cast<char>(area.At(i + j));
      if ((Folds(starts, i + j) ? UpperCaseAscii(c) : c) != name[j]) {
        break;
      }
      ++j;
    }
    if (j == name.size() && Folds(starts, i + j)) {
      return i + name.size();
    }
  }
  return 0;
}

IndexFileJudgement JudgeHeaderBlock(std::span<const unsigned char> bytes,
                                    std::string_view sortOrder, std::string_view indexLabel,
                                    LeadBytes leadBytes) {
  IndexFileJudgement result;
  if (bytes.size() < kHeaderBlockSize) {
    result.verdict = Verdict::TooShort;
    return result;
  }
  NameArea area(bytes.first<kHeaderBlockSize>());
  std::size_t fieldCount = bytes[kFieldCountOffset];

  // Skip the n + 1 name strings. Position 1 is never tested, so the first
  // counts as at least one byte long; an empty one later takes one step.
  // The skip always ends inside the area: past the block's bytes it holds
  // 6·n + 203 zero bytes, more than the 256 strings that n = 255 asks for.
  std::size_t lastSkipped = 1;  // at last, the zero byte that ends the last one
  for (std::size_t skipped = 0; skipped <= fieldCount; ++skipped) {
    ++lastSkipped;
    while (lastSkipped <= NameArea::kLast && area.At(lastSkipped) != 0) {
      ++lastSkipped;
    }
  }

  std::optional<CharacterStarts> characters;
  if (leadBytes != nullptr) {
    characters.emplace(area, leadBytes);
  }
  const CharacterStarts* starts = characters ? &*characters : nullptr;
  std::size_t afterSortOrder = FindSortOrder(area, sortOrder, lastSkipped, NameArea::kLast, starts);
  if (afterSortOrder == 0) {
    result.verdict = Verdict::SortOrderAbsent;
    return result;
  }
  // The byte right after the name (its terminator, as a rule) is passed over.
  Label forward = ReadLabel(area, afterSortOrder + 1, starts);
  result.forwardLabel = forward.held;
  if (forward.compared == indexLabel) {
    result.verdict = Verdict::MatchedForward;
    return result;
  }

  // The label before the name opens after a zero byte within reach; the start
  // of the area counts as one. The byte just before the name is not examined.
  std::size_t before = afterSortOrder - sortOrder.size() - 1;
  std::size_t reach = std::min(kBackwardReach, before);
  for (std::size_t back = 1; back <= reach; ++back) {
    std::size_t p = before - back;
    if (p == 0 || area.At(p) == 0) {
      Label backward = ReadLabel(area, p + 1, starts);
      result.backwardLabel = backward.held;
      result.verdict =
          backward.compared == indexLabel ? Verdict::MatchedBackward : Verdict::LabelsDiffer;
      return result;
    }
  }
  result.verdict = Verdict::NoBackwardLabel;
  return result;
}

}  // namespace morlent
