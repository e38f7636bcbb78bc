// Fuzzes the file-name split, the table-name match and the extension test.
// Input: a path or entry name, a zero byte, a table name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "index/search.h"
#include "platform/ascii.h"
#include "platform/dir_search.h"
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

  bool candidate = IsCandidateExtension(parts.ext);
  std::string upperExt(parts.ext);
  UpperCaseAscii(upperExt);
  auto control = [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; };
  Require(candidate == (upperExt.size() == 4 && upperExt[1] == 'X' &&
                        static_cast<unsigned char>(upperExt[2]) > 'F' && !control(upperExt[2]) &&
                        !control(upperExt[3])));

  bool matches = MatchesTableName(path, table);
  if (table.find_first_of("?*") == std::string_view::npos) {
    std::string name(path.substr(0, path.rfind('.')));
    std::string wanted(table);
    UpperCaseAscii(name);
    UpperCaseAscii(wanted);
    Require(matches == (name == wanted));
  }
  return 0;
}
