#include "platform/char_set.h"

namespace morlent {

std::string HeaderText(std::string_view text) { return std::string(text); }

}  // namespace morlent
