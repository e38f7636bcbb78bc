#include "platform/system.h"

#include <gtest/gtest.h>

namespace morlent {
namespace {

TEST(SameFile, ByIdentityAVolumeNotToldTakenAsTheOther) {
  FileIdentity file{.volume = 7, .file = 42, .fileHigh = 0};
  struct Case {
    const char* fault;  // what a wrong answer would let through or refuse
    FileIdentity other;
    bool same;
  } cases[] = {
      {"the file itself taken for another", {7, 42, 0}, true},
      {"another file of the volume taken for it", {7, 43, 0}, false},
      {"a file with the same low ID on ReFS taken for it", {7, 42, 1}, false},
      {"the same ID on another volume taken for it", {8, 42, 0}, false},
      // Wine tells no volume for a standard file it handed over.
      {"standard output of unknown volume taken for another file", {0, 42, 0}, true},
      {"a file of unknown volume and another ID taken for it", {0, 43, 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameFile(file, c.other), c.same) << c.fault;
    EXPECT_EQ(SameFile(c.other, file), c.same) << c.fault;
  }
}

}  // namespace
}  // namespace morlent
