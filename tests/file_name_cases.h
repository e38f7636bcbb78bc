// The table of cases of the file-name split, shared by the tests of every
// system.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string_view>

#include "platform/file_name.h"

namespace morlent::testing {

struct SplitCase {
  std::string_view path, dir, name, ext;
};

inline void ExpectSplits(std::span<const SplitCase> cases) {
  for (const SplitCase& c : cases) {
    FileNameParts parts = SplitFileName(c.path);
    EXPECT_EQ(parts.dir, c.dir) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
    EXPECT_EQ(parts.ext, c.ext) << c.path;
  }
}

}  // namespace morlent::testing
