// The words of a command tail as DOS programs read them: what a batch job
// typed, quotes and all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morlent {

// The n-th word of tail, counting from 1; empty when there are fewer. Every
// byte of code 32 or below separates words.
std::string GetParameter(std::string_view tail, int n);

// tail without its first count words; what separated the last of them from
// the rest stays.
std::string_view SkipParameters(std::string_view tail, std::size_t count);

}  // namespace morlent
