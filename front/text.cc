/*
 * Both trims edit the caller's string in place, erasing blanks at one end.
 */
#include "front/text.h"

namespace morlent {

void TrimTrailingSpaces(std::string& text) {
  std::size_t end = text.find_last_not_of(' ');
  // A text of blanks alone has no last other byte and is erased from 0.
  text.erase(end == std::string::npos ? 0 : end + 1);
}

void TrimLeadingSpaces(std::string& text) { text.erase(0, text.find_first_not_of(' ')); }

}  // namespace morlent
