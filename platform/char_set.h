// The character set of the index files' header text. Typed text (the sort
// order, the label) and listed names are compared with header bytes in it,
// and the answer is written in it. On Linux bytes are taken as typed; on
// Windows the run's text is UTF-8 and the index files were written in the
// OEM code page.
#pragma once

#include <string>
#include <string_view>

namespace morlent {

// text in the header's character set; a character it lacks becomes "?".
std::string HeaderText(std::string_view text);

}  // namespace morlent
