/*
 * Checks the sentences that explain a lookup to a person: remarks on typed text that cannot match,
 * the verdict on a folder entry, and how a search ended. Each test builds the arguments, judgement
 * or result by hand, calls one describing function and compares the complete text, so a single
 * changed word fails. Expected text that holds escapes is written in the octal form and passed
 * through InSystemEscapes, and folders go through SystemPath where their spelling may depend on
 * the system, so the same tables serve Linux and Windows.
 */
#include "front/explain.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "escape_form.h"
#include "header_fixture.h"
#include "platform/error_codes.h"
#include "platform/file_name.h"

namespace morlent {
namespace {

// The folder is left empty, which the closing sentences call the current directory. A test that
// needs another folder or table name changes the field on its own copy.
LookupArgs Args(std::string sortOrder, std::string indexLabel) {
  return {.TableDir = "",
          .TableName = "CUST",
          .SortOrder = std::move(sortOrder),
          .IndexLabel = std::move(indexLabel),
          .OutputFile = ""};
}

// The two flags tell the function whether the sort order and the label could be written in the
// character set. The test hands them in ready made, so each row must set them to agree with its
// own text and code page.
TEST(DescribeTypedText, SaysWhyTypedTextCannotMatch) {
  // One note serves the sort order and the label alike, and appears once whichever of them holds
  // the high byte. The rows below put the edge between 0x7f, which gives no note, and 0x80, which
  // does.
  const std::string kNote =
      "the sort order or the label holds bytes above 127, compared as typed; for a table "
      "written in a DOS or Windows code page, name it with --codepage=N";
  struct Case {
    LookupArgs args;
    // With kBytesAsTyped the remark is about bytes above 127; with a code page it is about a
    // character the page lacks. The same accented label therefore gives a note in the second row
    // and nothing under page 850.
    CharSet set;
    bool sortOrderWritten, indexLabelWritten;
    std::vector<std::string> lines;
  } cases[] = {
      {Args("ASCII", "BY CITY"), kBytesAsTyped, true, true, {}},
      // A UTF-8 script asking for a label written on DOS: the one hint.
      {Args("ASCII", "CAF\xc3\xa9"), kBytesAsTyped, true, true, {kNote}},
      {Args("\xe9", "L"), kBytesAsTyped, true, true, {kNote}},
      {Args("ASCII", "L\x80"), kBytesAsTyped, true, true, {kNote}},  // the first above 127
      {Args("ASCII", "L\x7f"), kBytesAsTyped, true, true, {}},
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
      // Typed bytes that are no UTF-8 at all: no page is to blame.
      {Args("ASCII", "CAF\xe9"),
       CharSet{.codePage = 1252},
       true,
       false,
       {"the label \"CAF\\351\" is not UTF-8, so no index file can match"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    for (const std::string& line : c.lines) {
      // Converted line by line because the last row holds an octal escape: \351 is 3*64 + 5*8 + 1
      // = 233, so Windows shows CAF<E9> where Linux shows CAF\351. Lines without an escape come
      // through unchanged.
      lines.push_back(InSystemEscapes(line));
    }
    EXPECT_EQ(DescribeTypedText(c.args, c.set, c.sortOrderWritten, c.indexLabelWritten), lines)
        << c.args.SortOrder << " / " << c.args.IndexLabel;
  }
}

TEST(DescribeTypedText, SaysWhichPageWhenTheConsolesWasSetAside) {
  LookupArgs args = Args("ASCII", "BY CITY");
  // The last argument is the console's page that was set aside in favour of the one in the
  // character set. The text typed is plain ASCII, so no other remark can mix with this one.
  EXPECT_EQ(DescribeTypedText(args, CharSet{.codePage = 850}, true, true, 65001),
            std::vector<std::string>{
                "the console's code page 65001 is no page index files were written in, so the "
                "sort order and the label are compared in the OEM code page 850"});
  // The same call without that argument gives no line at all, which shows that the remark hangs on
  // it and not on page 850 being in use.
  EXPECT_EQ(DescribeTypedText(args, CharSet{.codePage = 850}, true, true),
            std::vector<std::string>{});
}

TEST(DescribeSearchStep, EachVerdict) {
  LookupArgs args = Args("ASCII", "BY CITY");
  struct Case {
    // Its values are the verdict, the label read after the sort order, the label read before it,
    // and an error code where the verdict has one. The backward match shows the order: "BY NAME"
    // stands after the sort order and "BY CITY", the one wanted, before it.
    IndexFileJudgement judgement;
    std::string_view line;
  } cases[] = {
      {{Verdict::MatchedForward, "BY CITY", ""},
       "CUST.XG1: index file, match: label after the sort order is \"BY CITY\""},
      {{Verdict::MatchedBackward, "BY NAME", "BY CITY"},
       "CUST.XG1: index file, match: label before the sort order is \"BY CITY\" (after it: "
       "\"BY NAME\")"},
      {{Verdict::Gone, "", ""}, "CUST.XG1: index file, passed over: not there"},
      {{Verdict::CannotOpen, "", "", 5},
       "CUST.XG1: index file, passed over: cannot be opened (error 5), so its answer is unknown"},
      {{Verdict::NotRegularFile, "", ""}, "CUST.XG1: index file name, but not a regular file"},
      {{Verdict::CannotRead, "", "", 161},
       "CUST.XG1: index file, passed over: cannot be read (error 161), so its answer is unknown"},
      {{Verdict::InUse, "", "", 32},
       "CUST.XG1: index file, passed over: in use by another program (error 32), so its answer "
       "is unknown"},
      {{Verdict::TooShort, "", ""}, "CUST.XG1: index file, rejected: shorter than 2048 bytes"},
      {{Verdict::SortOrderAbsent, "", ""},
       "CUST.XG1: index file, rejected: sort order \"ASCII\" not found"},
      {{Verdict::NoBackwardLabel, "BY NAME", ""},
       "CUST.XG1: index file, rejected: label after the sort order is \"BY NAME\", none before it "
       "within reach; wanted \"BY CITY\""},
      {{Verdict::LabelsDiffer, "BY NAME", "BY ZIP"},
       "CUST.XG1: index file, rejected: label after the sort order is \"BY NAME\", before it "
       "\"BY ZIP\"; wanted \"BY CITY\""},
  };
  for (const Case& c : cases) {
    // The step only points to the judgement, so the table of cases must outlive it.
    SearchStep step{.name = "CUST.XG1", .candidate = true, .judgement = &c.judgement};
    EXPECT_EQ(DescribeSearchStep(step, args, kBytesAsTyped), c.line);
  }
  // An entry that is no candidate was never judged. Its judgement is null, and the sentence has to
  // be made from the name alone.
  SearchStep table{.name = "CUST.db", .candidate = false, .judgement = nullptr};
  EXPECT_EQ(DescribeSearchStep(table, args, kBytesAsTyped), "CUST.db: not an index file");
  // A line break in a file name would split the trace in two, so the name is escaped as well: \012
  // on Linux, <0A> on Windows.
  SearchStep odd{.name = "CUST\n.db", .candidate = false, .judgement = nullptr};
  EXPECT_EQ(DescribeSearchStep(odd, args, kBytesAsTyped),
            InSystemEscapes("CUST\\012.db: not an index file"));
}

// A search that ended with status, having found found.
SearchResult Ended(int status, std::string found = "") {
  SearchResult result;
  result.status = status;
  result.foundName = std::move(found);
  return result;
}

// A search whose answer is unknown, for why, with code.
SearchResult NotKnown(Unknown why, int code, std::string candidate = "",
                      Verdict verdict = Verdict::CannotOpen) {
  // A candidate that could not be judged does not end the listing, so the status is still
  // kNoMoreFiles and the error stands only in unknownCode. For the other reasons the failing code
  // is the status too. Code 33 with Unknown::Candidate thus reads "no more files" and yet ends in
  // "error 33".
  SearchResult result = Ended(why == Unknown::Candidate ? kNoMoreFiles : code);
  result.unknown = why;
  result.unknownCode = code;
  result.unknownCandidate = std::move(candidate);
  result.unknownVerdict = verdict;
  return result;
}

TEST(DescribeSearchEnd, EachWayTheSearchEnds) {
  LookupArgs here = Args("ASCII", "BY CITY");
  LookupArgs there = here;
  there.TableDir = "data/";
  struct Case {
    // A reference, so here and there must outlive the table; there also needs its folder set
    // before the rows are read.
    const LookupArgs& args;
    SearchResult result;
    std::string line;
  } cases[] = {
      {here, Ended(0, "CUST.XG1"), ""},  // a match: none
      {here, Ended(kFileNotFound), "no file of table \"CUST\" in the current directory"},
      {there, Ended(kNoMoreFiles),
       "no more files of table \"CUST\" in \"" + std::string(SystemPath("data/")) + "\""},
      // The answer is unknown: no ".X00" is written, and the trace says why.
      {there, NotKnown(Unknown::FolderNotListed, kPathNotFound),
       "cannot list the files of table \"CUST\" in \"" + std::string(SystemPath("data/")) +
           "\", so the answer is unknown and the run stops: error 3"},
      {here, NotKnown(Unknown::Candidate, 33, "CUST.XG2", Verdict::InUse),
       "no more files of table \"CUST\" in the current directory, but \"CUST.XG2\" could not be "
       "judged (in use by another program), so the answer is unknown and the run stops: error 33"},
      {here, NotKnown(Unknown::Candidate, 5, "CUST.XG2", Verdict::CannotOpen),
       "no more files of table \"CUST\" in the current directory, but \"CUST.XG2\" could not be "
       "judged (cannot be opened), so the answer is unknown and the run stops: error 5"},
      {here, NotKnown(Unknown::ListingCutShort, 59),
       "the listing of the files of table \"CUST\" in the current directory broke off, so the "
       "answer is unknown and the run stops: error 59"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DescribeSearchEnd(c.result, c.args), c.line) << c.result.status;
  }
  // A table named by its short name is named by the long one it stands for.
  LookupArgs shortName = Args("ASCII", "BY CITY");
  shortName.TableName = "CUSTOM~1";
  SearchResult longName = Ended(kNoMoreFiles);
  longName.tableName = "CUSTOMERS";
  EXPECT_EQ(DescribeSearchEnd(longName, shortName),
            "no more files of table \"CUSTOMERS\" in the current directory");
  // A folder the system listed under another name (Windows dropped the
  // trailing dot of v1.) is named beside the one typed; one made absolute
  // is the one typed.
  LookupArgs dotted = Args("ASCII", "BY CITY");
  dotted.TableDir = "C:/t/v1./";
  // The code is the same as in the plain row with kFileNotFound above, but this reason makes the
  // sentence say that there is no table to look in and that the run stops.
  SearchResult listed = NotKnown(Unknown::NoTableFiles, kFileNotFound);
  listed.listedDir = "\\\\?\\C:/t/v1/";
  EXPECT_EQ(DescribeSearchEnd(listed, dotted),
            "no file of table \"CUST\" in \"C:/t/v1./\" (listed as \"C:/t/v1/\"), so there is no "
            "table to look in (check the table's path) and the run stops: error 2");
  // This folder is the typed data/ with C:/work/ put before it, so the sentence names only the one
  // typed and has no "listed as".
  listed.listedDir = "\\\\?\\C:/work/data/";
  EXPECT_EQ(DescribeSearchEnd(listed, there),
            "no file of table \"CUST\" in \"" + SystemPath("data/") +
                "\", so there is no table to look in (check the table's path) and the run stops: "
                "error 2");
}

TEST(DescribeSearchStep, HeaderTextShownInItsCodePage) {
  LookupArgs args = Args("ASCII", "BY CAF\xc3\xa9");
  // The escape character after the first label checks that a control read from a header is still
  // shown as \033 once the label has been decoded, under each of the three character sets below.
  IndexFileJudgement judgement{Verdict::LabelsDiffer, "BY CAF\x82\x1b", "BY CAF\xaa"};
  SearchStep step{.name = "CUST.XG1", .candidate = true, .judgement = &judgement};
  // In 850 byte 130 is e-acute; in 1253 byte 170 is no character at all.
  EXPECT_EQ(
      DescribeSearchStep(step, args, CharSet{.codePage = 850}),
      InSystemEscapes(
          "CUST.XG1: index file, rejected: label after the sort order is "
          "\"BY CAF\xc3\xa9\\033\", before it \"BY CAF\xc2\xac\"; wanted \"BY CAF\xc3\xa9\""));
  // The same two bytes under another page: 0x82 is now a low quotation mark, and 0xaa, which has
  // no character here, falls back to its escape \252. The wanted label was typed as UTF-8, so it
  // looks the same under each set.
  EXPECT_EQ(DescribeSearchStep(step, args, CharSet{.codePage = 1253}),
            InSystemEscapes("CUST.XG1: index file, rejected: label after the sort order is "
                            "\"BY CAF\xe2\x80\x9a\\033\", before it \"BY CAF\\252\"; wanted "
                            "\"BY CAF\xc3\xa9\""));
  // Bytes as typed: what is no UTF-8 keeps its escape.
  EXPECT_EQ(DescribeSearchStep(step, args, kBytesAsTyped),
            InSystemEscapes("CUST.XG1: index file, rejected: label after the sort order is "
                            "\"BY CAF\\202\\033\", before it \"BY CAF\\252\"; wanted "
                            "\"BY CAF\xc3\xa9\""));
}

}  // namespace
}  // namespace morlent
