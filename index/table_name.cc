#include "index/table_name.h"

#include <algorithm>
#include <optional>

#include "platform/calls.h"
#include "platform/code_page.h"
#include "platform/file_name.h"

namespace morlent {

namespace {

// The character of text at at, which moves past it: a UTF-8 sequence, or a
// byte of none, kept apart from every character.
char32_t NextNameCharacter(std::string_view text, std::size_t& at) {
  if (std::optional<char32_t> character = NextUtf8(text, at)) {
    return *character;
  }
  return kKeptByteBase + static_cast<unsigned char>(text[at++]);
}

}  // namespace

bool EndsWithDb(std::string_view name) {
  if (name.size() < 3) {
    return false;
  }
  std::string end(name.substr(name.size() - 3));
  UpperCaseAscii(end);
  return end == ".DB";
}

std::string LongTableName(const std::string& dir, std::string_view tableName) {
  std::string name(tableName);
  if (name.find('~') == std::string::npos || name.find_first_of("*?") != std::string::npos) {
    return name;
  }
  std::optional<std::string> longPath = platform::LongFilePath(dir + name + ".db");
  if (!longPath) {
    return name;  // no such .db file: the name is taken as typed
  }
  FileNameParts parts = SplitFileName(*longPath);
  return EndsWithDb(parts.ext) ? std::string(parts.name) : name;
}

bool MatchesTableName(std::string_view entryName, std::string_view tableName) {
  // The table's files are its name, a dot and an extension without one, so
  // that no file of cust.v2 is one of cust; a name without a dot is the
  // table's name alone. The name is compared up to the end of the entry's
  // and must end at its last dot; that dot is sought only once the rest
  // has matched, since most entries of a folder differ at their first
  // character.
  auto nameEnd = [&] { return std::min(entryName.rfind('.'), entryName.size()); };
  std::size_t at = 0;
  for (std::size_t want = 0; want < tableName.size();) {
    auto typed = static_cast<unsigned char>(tableName[want]);
    if (typed == '*') {
      std::size_t end = nameEnd();
      return at <= end && entryName.substr(at, end - at).find('.') == std::string_view::npos;
    }
    if (typed == '?') {
      // One character, or the end of the name; never a dot.
      ++want;
      if (at < entryName.size() && entryName[at] != '.') {
        NextNameCharacter(entryName, at);
      }
      continue;
    }
    if (at == entryName.size()) {
      return false;
    }
    auto listed = static_cast<unsigned char>(entryName[at]);
    if (typed < 0x80 && listed < 0x80) {
      // ASCII, letter case ignored, as every system here compares it.
      if (UpperCaseAscii(static_cast<char>(typed)) != UpperCaseAscii(static_cast<char>(listed))) {
        return false;
      }
      ++want;
      ++at;
      continue;
    }
    char32_t wanted = NextNameCharacter(tableName, want);
    if (!platform::SameNameCharacter(NextNameCharacter(entryName, at), wanted)) {
      return false;
    }
  }
  return at == nameEnd();
}

}  // namespace morlent
