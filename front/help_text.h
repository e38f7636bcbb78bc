// The texts of --help and --version.
#pragma once

#include <string>
#include <string_view>

namespace morlent {

extern const std::string_view kHelpText;  // lines end with LF
std::string VersionText();

}  // namespace morlent
