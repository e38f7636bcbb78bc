// The command tail: the text that followed the program's name, rebuilt from
// the arguments a Linux shell hands over, and the words of it.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace morlent {

// The shell has removed the double quotes around the label, so they are put
// back around the third argument. An argument that holds a double quote
// means the caller quoted by hand: then the arguments are only joined.
std::string BuildCommandTail(std::span<const std::string_view> arguments);

// The tail of this run, built from the program arguments.
std::string GetCommandTail();

// The n-th word of tail, counting from 1; empty when there are fewer. Every
// byte of code 32 or below separates words.
std::string GetParameter(std::string_view tail, int n);

}  // namespace morlent
