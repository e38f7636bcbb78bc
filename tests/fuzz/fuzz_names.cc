// Fuzzes the file-name split, the table-name match and the extension test.
// Input: a path or entry name, a zero byte, a table name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "index/dir_search.h"
#include "index/search.h"
#include "index/table_name.h"
#include "platform/code_page.h"
#include "platform/file_name.h"

using namespace morlent;

namespace {

void Require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t zero = input.find('\0');
  std::string_view path = input.substr(0, zero);
  std::string_view table = zero == std::string_view::npos ? "" : input.substr(zero + 1);

  FileNameParts parts = SplitFileName(path);
  Require(std::string(parts.dir) + std::string(parts.name) + std::string(parts.ext) == path);
  Require(parts.dir.empty() || parts.dir.back() == '/');
  Require(parts.name.find('/') == std::string_view::npos);
  Require(parts.ext.empty() ||
          (parts.ext.front() == '.' && parts.ext.find_first_of("/.", 1) == std::string_view::npos));

  // The rules themselves are held by the unit tests' tables; here, what
  // holds for any name: letter case plays no part, only the extension does.
  std::string upperExt(parts.ext);
  UpperCaseAscii(upperExt);
  bool candidate = IsCandidateExtension(parts.ext);
  Require(candidate == IsCandidateExtension(upperExt));
  Require(!candidate || (parts.ext.size() == 4 && parts.ext[0] == '.'));

  std::string upperPath(path);
  std::string upperTable(table);
  UpperCaseAscii(upperPath);
  UpperCaseAscii(upperTable);
  bool matches = MatchesTableName(path, table);
  Require(matches == MatchesTableName(upperPath, upperTable));
  // The table's name never reaches past the last dot of the entry.
  std::string_view name = path.substr(0, path.rfind('.'));
  Require(matches == MatchesTableName(std::string(name) + ".XG0", table));
  return 0;
}
