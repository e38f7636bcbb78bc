#include "front/explain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morlent {
namespace {

LookupArgs Args(std::string sortOrder, std::string indexLabel) {
  return {.TableDir = "",
          .TableName = "CUST",
          .SortOrder = std::move(sortOrder),
          .IndexLabel = std::move(indexLabel),
          .OutputFile = ""};
}

TEST(DescribeTypedText, SaysWhyTypedTextCannotMatch) {
  const std::string kNote =
      "the sort order or the label holds bytes above 127, compared as typed; for a table "
      "written in a DOS or Windows code page, name it with --codepage=N";
  struct Case {
    LookupArgs args;
    CharSet set;
    bool sortOrderWritten, indexLabelWritten;
    std::vector<std::string> lines;
  } cases[] = {
      {Args("ASCII", "BY CITY"), kBytesAsTyped, true, true, {}},
      // A UTF-8 script asking for a label written on DOS: the one hint.
      {Args("ASCII", "CAF\xc3\xa9"), kBytesAsTyped, true, true, {kNote}},
      {Args("\xe9", "L"), kBytesAsTyped, true, true, {kNote}},
      // With a code page named, letters beyond ASCII are no question.
      {Args("ASCII", "CAF\xc3\xa9"), CharSet{.codePage = 850}, true, true, {}},
      {Args("ASCII", "CAF\xe2\x82\xac"),
       CharSet{.codePage = 437},
       true,
       false,
       {"the label \"CAF\xe2\x82\xac\" has a character that code page 437 lacks, so no index "
        "file can match"}},
      {Args("\xc3\x9f", "L"),
       CharSet{.codePage = 866},
       false,
       true,
       {"the sort order \"\xc3\x9f\" has a character that code page 866 lacks, so no index file "
        "can match"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DescribeTypedText(c.args, c.set, c.sortOrderWritten, c.indexLabelWritten), c.lines)
        << c.args.SortOrder << " / " << c.args.IndexLabel;
  }
}

TEST(DescribeSearchStep, HeaderTextShownInItsCodePage) {
  LookupArgs args = Args("ASCII", "BY CAF\xc3\xa9");
  HeaderJudgement judgement{Verdict::LabelsDiffer, "BY CAF\x82\x1b", "BY CAF\x81"};
  SearchStep step{.name = "CUST.XG1", .candidate = true, .judgement = &judgement};
  // In 850 byte 130 is e-acute; in 1252 byte 129 is no character at all.
  EXPECT_EQ(
      DescribeSearchStep(step, args, CharSet{.codePage = 850}),
      "CUST.XG1: index file, rejected: label after the sort order is \"BY CAF\xc3\xa9\\033\", "
      "before it \"BY CAF\xc3\xbc\"; wanted \"BY CAF\xc3\xa9\"");
  EXPECT_EQ(
      DescribeSearchStep(step, args, CharSet{.codePage = 1252}),
      "CUST.XG1: index file, rejected: label after the sort order is \"BY CAF\xe2\x80\x9a\\033\", "
      "before it \"BY CAF\\201\"; wanted \"BY CAF\xc3\xa9\"");
  // Bytes as typed: what is no UTF-8 keeps its escape.
  EXPECT_EQ(DescribeSearchStep(step, args, kBytesAsTyped),
            "CUST.XG1: index file, rejected: label after the sort order is \"BY CAF\\202\\033\", "
            "before it \"BY CAF\\201\"; wanted \"BY CAF\xc3\xa9\"");
}

}  // namespace
}  // namespace morlent
