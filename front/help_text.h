// The texts of --help and --version.
#pragma once

#include <string>
#include <string_view>

namespace morlent {

// The text of --help; lines end with LF.
const std::string& HelpText();
std::string VersionText();

}  // namespace morlent
