/*
 * Both functions scan the tail once from the left, alternating runs of separators and word bytes.
 */
#include "front/tail_words.h"

namespace morlent {

namespace {

// The cast keeps bytes of 128 and above, negative where char is signed, from counting as
// separators.
bool IsWordByte(char c) { return static_cast<unsigned char>(c) > 32; }

}  // namespace

std::string_view SkipParameters(std::string_view tail, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t word = 0; word < count; ++word) {
    while (pos < tail.size() && !IsWordByte(tail[pos])) {
      ++pos;
    }
    while (pos < tail.size() && IsWordByte(tail[pos])) {
      ++pos;
    }
  }
  // pos never passes the end, so a tail with too few words gives an empty view.
  return tail.substr(pos);
}

std::string GetParameter(std::string_view tail, int n) {
  std::size_t pos = 0;
  // An n below 1 equals no word, so the loop runs to the end of tail and gives an empty string.
  for (int word = 1;; ++word) {
    while (pos < tail.size() && !IsWordByte(tail[pos])) {
      ++pos;
    }
    if (pos == tail.size()) {
      return {};
    }
    std::size_t end = pos;
    while (end < tail.size() && IsWordByte(tail[end])) {
      ++end;
    }
    if (word == n) {
      return std::string(tail.substr(pos, end - pos));
    }
    pos = end;
  }
}

}  // namespace morlent
