#include "platform/file_name.h"

#include "platform/code_page.h"

namespace morlent {

FileNameParts SplitFileName(std::string_view path, std::string_view separators) {
  std::size_t sep = path.find_last_of(separators);
  std::size_t nameStart = sep == std::string_view::npos ? 0 : sep + 1;
  // The extension begins at the last dot, so that a name may hold dots
  // (cust.v2.XG1 is an index file of the table cust.v2).
  std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot < nameStart) {
    dot = path.size();
  }
  return {path.substr(0, nameStart), path.substr(nameStart, dot - nameStart), path.substr(dot)};
}

std::string SystemPath(std::string_view typed) {
  // A typed separator the system does not take becomes the system's own.
  std::string path(typed);
  for (char& c : path) {
    if (kTypedDirSeparators.find(c) != std::string_view::npos &&
        kSystemDirSeparators.find(c) == std::string_view::npos) {
      c = kSystemDirSeparators.front();
    }
  }
  return path;
}

namespace {

// The DOS devices, whose names a colon may end.
bool IsDeviceName(std::string_view name) {
  std::string upper(name);
  UpperCaseAscii(upper);
  if (upper == "NUL" || upper == "CON" || upper == "PRN" || upper == "AUX") {
    return true;
  }
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '1' && upper[3] <= '9';
}

}  // namespace

std::string_view NameAsMade(std::string_view path) {
  std::string_view name = path.substr(SplitFileName(path).dir.size());
  if (kDropsTrailingDots && !path.starts_with("\\\\?\\")) {
    name = name.substr(0, name.find_last_not_of(". ") + 1);
  }
  return name;
}

bool NamesAStream(std::string_view path, std::string_view separators) {
  if (separators.find(':') == std::string_view::npos) {
    return false;  // a colon is a name's character here
  }
  // The drive's colon: C:, or after the \\?\ or \\.\ prefix.
  std::size_t from = 0;
  if (path.starts_with("\\\\?\\") || path.starts_with("\\\\.\\")) {
    from = 4;
  }
  if (path.size() >= from + 2 && path[from + 1] == ':') {
    from += 2;
  }
  std::size_t colon = path.find(':', from);
  if (colon == std::string_view::npos) {
    return false;
  }
  std::size_t start = path.find_last_of("\\/", colon);
  start = start == std::string_view::npos || start < from ? from : start + 1;
  return !(colon + 1 == path.size() && IsDeviceName(path.substr(start, colon - start)));
}

std::optional<int> OwnDescriptorNamed(std::string_view path) {
  if (!kNamesOwnDescriptors) {
    return std::nullopt;
  }
  constexpr std::string_view kStandard[] = {"/dev/stdin", "/dev/stdout", "/dev/stderr"};
  for (int descriptor = 0; descriptor < 3; ++descriptor) {
    if (path == kStandard[descriptor]) {
      return descriptor;
    }
  }
  for (std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
    if (!path.starts_with(folder)) {
      continue;
    }
    // A number as the system writes it: no sign, no leading zero.
    std::string_view digits = path.substr(folder.size());
    if (digits.empty() || digits.size() > 9 || (digits[0] == '0' && digits.size() > 1) ||
        digits.find_first_not_of("0123456789") != std::string_view::npos) {
      return std::nullopt;
    }
    int descriptor = 0;
    for (char digit : digits) {
      descriptor = descriptor * 10 + (digit - '0');
    }
    return descriptor;
  }
  return std::nullopt;
}

}  // namespace morlent
