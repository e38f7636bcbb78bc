// The texts of --help and --version.
#pragma once

#include <string>
#include <string_view>

namespace morlent {

// The text of --help; lines end with LF.
const std::string& HelpText();
std::string VersionText();

// text's words, each blank a break, wrapped into lines of at most 79
// columns indented as an option's text is (14 blanks); the last ends with
// LF. A word longer than a line stands on a line of its own.
std::string WrappedUnderOption(std::string_view text);

}  // namespace morlent
