#include "front/result.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "fake_system.h"
#include "front/lookup.h"
#include "header_fixture.h"
#include "platform/error_codes.h"
#include "platform/run.h"
#include "platform/text_output.h"

namespace morlent {
namespace {

using testing::Call;
using testing::EndOf;

// The lookup of table T in d/ for BY CITY under ASCII, its line written to
// resultFile, as the program runs it: its status.
std::optional<int> RunLookup(const std::string& resultFile, bool explain = false,
                             const std::string& table = "T") {
  Request request;
  request.action = Action::Lookup;
  request.args.TableName = table;
  request.args.SortOrder = "ASCII";
  request.args.IndexLabel = "BY CITY";
  request.tableDir = "d/";
  request.resultFile = resultFile;
  Explanation explanation(request.args, request.charSet, explain, 0);
  return EndOf([&] {
    TableFiles files;
    StandardFilesJudge judge(files, explanation);
    SearchResult found = LookUp(request, explanation, files, judge);
    WriteResult(found.extension, request.resultFile, files, explanation);
    EndRun(0);
  });
}

const std::string kRows = "the table's rows";

// A table whose files are all there, its match T.XG1 listed before an index
// file that would match too, and a folder for results.
void AddTable(testing::FakeSystem& fake) {
  fake.AddFile("d/", "T.db", kRows);
  fake.AddFile("d/", "T.PX", "primary");
  fake.AddFile("d/", "T.XG0", testing::IndexFileBytes("By Name"));
  fake.AddFile("d/", "T.YG0", "companion");
  fake.AddFile("d/", "T.XH0", "a header block cut short");  // read, too short
  fake.AddFile("d/", "T.XG1", testing::IndexFileBytes("By City"));
  fake.AddFile("d/", "T.XG9", testing::IndexFileBytes("By City"));
  fake.AddFile("d/", "T.TXT", "notes");
  fake.AddFile("e/", "U.XG0", testing::IndexFileBytes("By City"));
  fake.AddFile("out/", "r.txt", ".X00\r\n");
  fake.AddDevice("out/", "dev");
}

// Whether every file of the table holds what it held.
void ExpectTableUntouched(const testing::FakeSystem& fake, const char* fault) {
  EXPECT_EQ(fake.File("d/T.db"), kRows) << fault;
  EXPECT_EQ(fake.File("d/T.PX"), "primary") << fault;
  EXPECT_EQ(fake.File("d/T.YG0"), "companion") << fault;
  EXPECT_EQ(fake.File("d/T.XH0"), "a header block cut short") << fault;
  EXPECT_EQ(fake.File("d/T.XG9"), testing::IndexFileBytes("By City")) << fault;
  EXPECT_EQ(fake.File("e/U.XG0"), testing::IndexFileBytes("By City")) << fault;
}

TEST(WriteResult, EveryStepIsStrict) {
  const testing::HostCodes& host = testing::kHostCodes;
  struct Case {
    const char* fault;  // what a wrong end would show
    const char* file;
    Call call;
    int code;  // planted at the first call; 0: none
    std::optional<int> status;
    std::uint32_t place;
  } cases[] = {
      {"the line not written whole", "out/r.txt", Call::WriteSome, 0, 0, 0},
      {"a denied create passed over", "out/new.txt", Call::OpenForWriting, host.accessDenied,
       kAccessDenied, 0x00020002},
      {"a folder not there passed over", "none/r.txt", Call::WriteSome, 0, kPathNotFound,
       0x00020002},
      {"a folder that cannot be opened passed over", "out/r.txt", Call::OpenFolder,
       host.accessDenied, kAccessDenied, 0x00020002},
      {"a file not emptied written over", "out/r.txt", Call::EmptyOpenFile, host.writeFault,
       kWriteFault, 0x00020002},
      // A disk file takes the line at its close.
      {"a full disk passed over", "out/r.txt", Call::WriteSome, host.diskFull, kDiskWriteError,
       0x00020004},
      {"a failed close passed over", "out/r.txt", Call::CloseHandle, host.writeFault, kWriteFault,
       0x00020004},
      // A device takes the line at its end.
      {"a line a device did not take passed over", "out/dev", Call::WriteSome, host.writeFault,
       kWriteFault, 0x00020003},
  };
  for (const Case& c : cases) {
    testing::FakeSystem fake;
    AddTable(fake);
    if (c.code != 0) {
      // The close that fails is the result file's, after the three
      // candidates' and its folder's.
      fake.Fail(c.call, c.call == Call::CloseHandle ? 5 : 1, c.code);
    }
    EXPECT_EQ(RunLookup(c.file), c.status) << c.fault;
    if (*c.status != 0) {
      EXPECT_EQ(fake.WrittenToOutput(), testing::Report(*c.status, c.place)) << c.fault;
    } else {
      EXPECT_EQ(fake.File(c.file), ".XG1\r\n") << c.fault;
      EXPECT_EQ(fake.OpenHandles(), 0U) << c.fault << ": left open";
    }
  }
}

// The result file is judged by the file the open reached, never by the path
// as typed: every file of the table, by every name that leads to it, is
// refused with 5 and keeps what it held; any other file takes the line.
TEST(WriteResult, TheTablesFilesByWhatTheSystemSays) {
  struct Case {
    const char* fault;  // what a wrong answer would show
    const char* file;
    bool refused;
  } cases[] = {
      {"the table's .db written", "d/T.db", true},
      {"the .db under another letter case written", "d/t.DB", true},
      {"the primary index written", "d/T.PX", true},
      {"a companion written", "d/T.YG0", true},
      {"an index file listed after the match written", "d/T.XG9", true},
      {"a new index file's name in the table's folder taken", "d/T.XG7", true},
      {"the table's folder by another spelling taken for another", "D/T.XG7", true},
      {"a hard link to the .db written", "out/db", true},
      {"a hard link to an index file after the match written", "out/xg9", true},
      {"a hard link to a short index file the search read written", "out/short", true},
      {"a link to the .db followed to it", "out/to-db", true},
      {"a dangling link's new name in the table's folder taken", "out/to-new-index", true},
      {"another table's index file written", "e/U.XG0", true},
      {"another name of the table refused", "d/T.TXT", false},
      {"a result file refused", "out/r.txt", false},
      {"a new result file refused", "out/new.txt", false},
      {"a name of the table's elsewhere refused", "out/T.XG7", false},
      {"a dangling link's new name elsewhere refused", "out/to-new", false},
      {"a file of a mount of its own refused", "out/mounted", false},
      {"the primary index bind-mounted over a name written", "out/bound", true},
  };
  for (const Case& c : cases) {
    testing::FakeSystem fake;
    AddTable(fake);
    fake.AliasFolder("D/", "d/");
    fake.AddLink("out/", "db", "d/T.db");
    fake.AddLink("out/", "xg9", "d/T.XG9");
    fake.AddLink("out/", "short", "d/T.XH0");
    fake.AddSymlink("out/", "to-db", "../d/T.db");
    fake.AddSymlink("out/", "to-new-index", "../d/T.XG8");
    fake.AddSymlink("out/", "to-new", "new.txt");
    fake.AddFile("out/", "mounted", "");
    fake.MountOver("out/mounted");
    fake.BindOver("out/", "bound", "d/T.PX");
    fake.AliasFolder("out/../d/", "d/");
    std::optional<int> status = RunLookup(c.file);
    EXPECT_EQ(status, c.refused ? kAccessDenied : 0) << c.fault;
    ExpectTableUntouched(fake, c.fault);
    EXPECT_EQ(fake.OpenHandles(), 0U) << c.fault << ": left open";
    if (c.refused) {
      EXPECT_EQ(fake.File("d/T.XG7"), std::nullopt) << c.fault << ": a file made";
      EXPECT_EQ(fake.File("d/T.XG8"), std::nullopt) << c.fault << ": a file made";
    }
  }
}

// The table's files the listing does not show as they are: a file the
// search never lists (hidden or system on Windows), a folder that finds
// another spelling of a name (case folded, trailing dots dropped), an
// index file that shrank after the search read it. Each, by any name, is
// refused with 5 and keeps what it held.
TEST(WriteResult, TheTablesFilesTheListingDoesNotShowAsThey) {
  const std::string kShrunk = "ten bytes.";
  struct Case {
    const char* fault;  // what a wrong answer would show
    const char* file;   // the result file; empty: standard output onto output
    const char* output;
  } cases[] = {
      {"a hard link to a hidden companion written", "out/yg1", nullptr},
      {"a hidden companion written by its name", "d/T.YG1", nullptr},
      {"an answer appended to a hidden index file", "", "d/T.XG2"},
      {"the primary index written by a spelling with a trailing dot", "d/T.PX.", nullptr},
      {"the .db written by a spelling with a trailing blank", "d/t.db ", nullptr},
      {"the primary index written by a long s", "d/\u017F.PX", nullptr},
      {"a hard link to an index file that shrank written", "out/xg0", nullptr},
  };
  for (const Case& c : cases) {
    testing::FakeSystem fake;
    AddTable(fake);
    fake.AddFile("d/", "T.YG1", "hidden");
    fake.AddFile("d/", "T.XG2", "hidden index");
    fake.AddFile("d/", "S.PX", "primary of S");
    fake.Hide("d/T.YG1");
    fake.Hide("d/T.XG2");
    fake.FoldNames("d/");
    fake.AddLink("out/", "yg1", "d/T.YG1");
    fake.AddLink("out/", "xg0", "d/T.XG0");
    // Cut short between the search's read and the result's open.
    fake.Before(Call::OpenFolder, 1, [&] { fake.nodes.at("d/T.XG0")->bytes = kShrunk; });
    if (c.output != nullptr) {
      fake.RedirectTo(StandardOutput().handle, c.output);
    }
    std::string table = std::string(c.file).find("\u017F") != std::string::npos ? "S" : "T";
    EXPECT_EQ(RunLookup(c.file, false, table), kAccessDenied) << c.fault;
    ExpectTableUntouched(fake, c.fault);
    EXPECT_EQ(fake.File("d/T.YG1"), "hidden") << c.fault;
    EXPECT_EQ(fake.File("d/T.XG2"), "hidden index") << c.fault;
    EXPECT_EQ(fake.File("d/S.PX"), "primary of S") << c.fault;
    if (c.output == nullptr && table == "T") {
      EXPECT_EQ(fake.File("d/T.XG0"), kShrunk) << c.fault;
    }
    EXPECT_EQ(fake.OpenHandles(), 0U) << c.fault << ": left open";
  }
}

// Files the search never lists are the guard's alone: they make no table
// there (2, as a folder without one gives) and are never candidates.
TEST(LookUp, FilesNeverListedMakeNoTable) {
  testing::FakeSystem fake;
  fake.AddFile("d/", "T.db", kRows);
  fake.AddFile("d/", "T.XG1", testing::IndexFileBytes("By City"));
  fake.Hide("d/T.db");
  fake.Hide("d/T.XG1");
  fake.AddFolder("out/");
  EXPECT_EQ(RunLookup("out/r.txt"), kFileNotFound);
  EXPECT_EQ(fake.File("out/r.txt"), std::nullopt);
  EXPECT_EQ(fake.Calls(Call::OpenListedFile), 0);
}

// A refused line that names a table says so where it may: never into a
// file of the table (5), nowhere when its standard error cannot be told
// apart from them (125, nothing written), else as ever (125).
TEST(RefuseCommandLine, StandardErrorJudgedAgainstTheNamedTable) {
  const testing::HostCodes& host = testing::kHostCodes;
  struct Case {
    const char* fault;
    const char* error;  // standard error's file
    bool cutShort;      // the listing breaks off after its first entry
    int status;
    bool written;
  } cases[] = {
      {"the usage line appended to the primary index", "d/T.PX", false, kAccessDenied, false},
      {"a listing cut short taken for no table file", "out/log", true, 125, false},
      {"the usage line withheld from a log", "out/log", false, 125, true},
      // A refusal answers nothing: standard output takes the word of what
      // the shell did.
      {"an emptied index left unsaid", "d/T.XH1", false, kAccessDenied, false},
  };
  for (const Case& c : cases) {
    testing::FakeSystem fake;
    AddTable(fake);
    fake.AddFile("out/", "log", "yesterday\n");
    fake.AddFile("d/", "T.XH1", "");  // as "2> T.XH1" leaves it
    fake.RedirectTo(StandardError().handle, c.error);
    if (c.cutShort) {
      fake.Fail(Call::NextListingEntry, 1, host.ioFailure);
    }
    Request request;
    request.action = Action::NoLookup;
    request.namesTable = true;
    request.args.TableName = "T";
    request.tableDir = "d/";
    EXPECT_EQ(RefuseCommandLine(request), c.status) << c.fault;
    ExpectTableUntouched(fake, c.fault);
    EXPECT_EQ(fake.File("out/log") != "yesterday\n", c.written) << c.fault;
    EXPECT_EQ(fake.File("d/T.XH1"), "") << c.fault;
    EXPECT_EQ(fake.WrittenToOutput().starts_with(
                  "morlent: standard error is the table's file \"T.XH1\", which is empty: "),
              std::string(c.error) == "d/T.XH1")
        << c.fault;
    EXPECT_EQ(fake.OpenHandles(), 0U) << c.fault << ": left open";
  }
}

// A result file named as one of the run's own descriptors is written
// through a copy of it: a pipe takes the line, a regular file is judged
// as any result file, then emptied.
TEST(WriteResult, TheRunsOwnDescriptorsByTheirNames) {
  if (!kNamesOwnDescriptors) {
    GTEST_SKIP() << "this system names no descriptor by path";
  }
  struct Case {
    const char* fault;
    const char* file;
    const char* output;  // standard output's file; none: a pipe
    int status;
    const char* written;         // to standard output's file or pipe
    bool byName = false;         // a name like any other: the file it names takes the line
    bool noDescriptors = false;  // the copy finds none left
  } cases[] = {
      {"a pipe named /dev/stdout not written", "/dev/stdout", nullptr, 0, ".XG1\r\n"},
      {"a file named /proc/self/fd/1 not emptied", "/proc/self/fd/1", "out/r.txt", 0, ".XG1\r\n"},
      {"the primary index written through /dev/fd/1", "/dev/fd/1", "d/T.PX", kAccessDenied,
       "primary"},
      {"a number the system never writes read as a descriptor", "/dev/fd/01", nullptr, 0, "", true},
      // Nine digits are a descriptor's number; ten could pass any int.
      {"the longest number taken for a name", "/dev/fd/999999999", nullptr, 0, ""},
      {"a number past any descriptor read as one", "/dev/fd/9999999999", nullptr, 0, "", true},
      // Descriptors running out at the copy stop the run as at any open.
      {"no descriptor left for the copy passed over", "/dev/stdout", nullptr, kTooManyOpenFiles,
       "Runtime error 004 at 0001:0003.\r\n", false, true},
  };
  for (const Case& c : cases) {
    testing::FakeSystem fake;
    AddTable(fake);
    fake.AddFolder("/dev/fd/");
    if (c.output != nullptr) {
      fake.RedirectTo(StandardOutput().handle, c.output);
    }
    if (c.noDescriptors) {
      fake.Fail(Call::DuplicateDescriptor, 1, testing::kHostCodes.noDescriptors);
    }
    EXPECT_EQ(RunLookup(c.file), c.status) << c.fault;
    ExpectTableUntouched(fake, c.fault);
    if (c.output != nullptr) {
      EXPECT_EQ(fake.File(c.output), c.written) << c.fault;
    } else {
      EXPECT_EQ(fake.WrittenToOutput(), c.written) << c.fault;
    }
    EXPECT_EQ(fake.File(c.file), c.byName ? std::optional<std::string>(".XG1\r\n") : std::nullopt)
        << c.fault;
    EXPECT_EQ(fake.OpenHandles(), 0U) << c.fault << ": left open";
  }
}

// Another program puts a file of the table in the result's place between
// the listing and the open (a link swapped in): the file opened is judged,
// so the .db is never written.
TEST(WriteResult, AFileSwappedInAfterTheListingIsJudged) {
  for (bool created : {false, true}) {
    testing::FakeSystem fake;
    AddTable(fake);
    std::string name = created ? "out/none.txt" : "out/r.txt";
    fake.Before(Call::OpenForWriting, 1, [&] { fake.AddLink("out/", name.substr(4), "d/T.db"); });
    EXPECT_EQ(RunLookup(name), kAccessDenied) << name;
    ExpectTableUntouched(fake, name.c_str());
  }
}

// Standard output and standard error are judged like the result file,
// whatever their size: no answer, report or trace lands in a table file;
// reports go to the other, and with both refused the status alone tells.
TEST(LookUp, StandardFilesOntoTheTablesFiles) {
  struct Case {
    const char* fault;
    const char* output;  // standard output's file, if it is one
    const char* error;   // standard error's
    const char* result;
    int status;
    const char* outputHolds;  // afterwards; none: a table file, untouched
    const char* errorHolds;
  } cases[] = {
      {"an answer appended to the .db", "d/T.db", nullptr, "", kAccessDenied, nullptr,
       "Runtime error 005 at 0002:0002.\r\n"},
      {"an answer appended to a companion", "d/T.YG0", nullptr, "", kAccessDenied, nullptr, ""},
      {"an answer appended to an index file after the match", "d/T.XG9", nullptr, "", kAccessDenied,
       nullptr, ""},
      {"a report written into an index file", "d/T.XG1", nullptr, "none/r.txt", kPathNotFound,
       nullptr, "Runtime error 003 at 0002:0002.\r\n"},
      {"a report written into the .db", "d/T.db", "d/T.db", "d/T.db", kAccessDenied, nullptr,
       nullptr},
      {"the trace written into the .db", nullptr, "d/T.db", "out/r.txt", 0, nullptr, nullptr},
      {"an answer not appended to a log", "out/log", nullptr, "", 0,
       "yesterday's answers, more than a header block's size\r\n.XG1\r\n", ""},
  };
  for (const Case& c : cases) {
    testing::FakeSystem fake;
    AddTable(fake);
    fake.AddFile("out/", "log", "yesterday's answers, more than a header block's size\r\n");
    if (c.output != nullptr) {
      fake.RedirectTo(StandardOutput().handle, c.output);
    }
    if (c.error != nullptr) {
      fake.RedirectTo(StandardError().handle, c.error);
    }
    EXPECT_EQ(RunLookup(c.result, true), c.status) << c.fault;
    ExpectTableUntouched(fake, c.fault);
    EXPECT_EQ(fake.File("d/T.XG1"), testing::IndexFileBytes("By City")) << c.fault;
    if (c.outputHolds != nullptr) {
      EXPECT_EQ(fake.File(c.output), c.outputHolds) << c.fault;
    }
    if (c.errorHolds != nullptr && c.error == nullptr) {
      std::string error = fake.WrittenTo(StandardError().handle);
      EXPECT_TRUE(error.ends_with(c.errorHolds)) << c.fault << ": " << error;
    }
  }
}

// A standard file that is an empty file of the table was most likely
// emptied by a shell's ">" before the run began: the run says so, on the
// other standard file, unless the file was opened to append, and gives no
// answer, whether or not the file was to take text: the answer would be
// that of a table the shell has already cut a file from. 5, and nothing
// is written into it.
TEST(LookUp, AStandardFileTheShellEmptiedIsSaidToBe) {
  const std::string kEmptied =
      "which is empty: if it was named with \">\", the shell emptied it before morlent "
      "started; restore it from a copy";
  struct Case {
    const char* fault;
    const char* output;  // standard output's file, if it is one
    const char* error;   // standard error's
    bool appending;      // the standard file is opened as ">>" opens it
    bool explain;
    int status;
    std::string said;          // on the other standard file; empty: nothing of the kind
    bool searchStops = false;  // no candidate can be opened, the answer to standard output
    bool lineToFile = false;   // the line goes to a result file all the same
  } cases[] = {
      {"an index file the shell emptied left unsaid", "d/T.XH0", nullptr, false, false,
       kAccessDenied, "morlent: standard output is the table's file \"T.XH0\", " + kEmptied},
      {"an append blamed on the shell", "d/T.XH0", nullptr, true, false, kAccessDenied,
       "morlent: standard output is the table's file \"T.XH0\", which is empty" +
           std::string(kSystemLineEnd)},
      {"a file of the table that holds its bytes called empty", "d/T.PX", nullptr, false, false,
       kAccessDenied, ""},
      {"the trace's file the shell emptied left unsaid", nullptr, "d/T.XH0", false, true,
       kAccessDenied, "morlent: standard error is the table's file \"T.XH0\", " + kEmptied},
      {"an emptied standard error that takes nothing passed over", nullptr, "d/T.XH0", false, false,
       kAccessDenied, "morlent: standard error is the table's file \"T.XH0\", " + kEmptied},
      {"an emptied standard output passed over when the line goes to a file", "d/T.XH0", nullptr,
       false, false, kAccessDenied,
       "morlent: standard output is the table's file \"T.XH0\", " + kEmptied, false, true},
      // A stop in the search judges standard error for its report, before
      // the lookup has said where its answer goes: standard output keeps
      // to the report.
      {"a note written where the answer may go", nullptr, "d/T.XH0", false, true, kAccessDenied, "",
       true},
  };
  for (const Case& c : cases) {
    testing::FakeSystem fake;
    AddTable(fake);
    fake.nodes.at("d/T.XH0")->bytes.clear();  // as "> T.XH0" leaves it
    SystemHandle standard = c.output != nullptr ? StandardOutput().handle : StandardError().handle;
    fake.RedirectTo(standard, c.output != nullptr ? c.output : c.error);
    if (c.appending) {
      fake.appending.insert(standard);
    }
    for (int nth = 1; c.searchStops && nth <= 5; ++nth) {
      fake.Fail(Call::OpenListedFile, nth, testing::kHostCodes.accessDenied);
    }
    bool toOutput = (c.output != nullptr && !c.lineToFile) || c.searchStops;
    EXPECT_EQ(RunLookup(toOutput ? "" : "out/r.txt", c.explain), c.status) << c.fault;
    if (!toOutput) {
      EXPECT_EQ(fake.File("out/r.txt"), c.status == 0 ? ".XG1\r\n" : ".X00\r\n") << c.fault;
    }
    std::string other =
        c.output != nullptr ? fake.WrittenTo(StandardError().handle) : fake.WrittenToOutput();
    if (c.searchStops) {
      EXPECT_EQ(other, testing::Report(c.status, 0x00030002)) << c.fault;
    } else if (c.said.empty()) {
      EXPECT_EQ(other.find("empty"), std::string::npos) << c.fault << ": " << other;
    } else {
      EXPECT_TRUE(other.starts_with(c.said)) << c.fault << ": " << other;
    }
    EXPECT_EQ(fake.File("d/T.XH0"), "") << c.fault;
  }
}

// Where the table's files cannot all be told, no standard file is taken
// for none of them: a look that fails stops the run where the result is
// judged, a listing that fails after the match where a listing that broke
// off does. A name gone by the look rules its file out.
TEST(LookUp, TheTablesFilesThatCannotBeToldStopTheRun) {
  const testing::HostCodes& host = testing::kHostCodes;
  int ioFailure = ErrorCodeFor(host.ioFailure, Direction::Reading);
  struct Case {
    const char* fault;
    Call call;
    int nth;  // T.db is the first look; the listing's third entry follows the match
    int code;
    int status;
    std::uint32_t place;
  } cases[] = {
      {"a failed look taken for a file of no table", Call::LookAtListed, 1, host.ioFailure,
       ioFailure, 0x00020002},
      {"a listing broken after the match taken for its end", Call::NextListingEntry, 3,
       host.ioFailure, ioFailure, 0x00030003},
      {"a file gone by the look taken for a failure", Call::LookAtListed, 1, host.fileNotFound, 0,
       0},
  };
  for (const Case& c : cases) {
    testing::FakeSystem fake;
    fake.AddFile("d/", "T.db", kRows);
    fake.AddFile("d/", "T.XG1", testing::IndexFileBytes("By City"));
    fake.AddFile("d/", "T.PX", "primary");
    fake.AddFile("out/", "log", "yesterday\r\n");
    fake.RedirectTo(StandardOutput().handle, "out/log");
    // A share that stays down: every look fails from the nth on.
    for (int nth = c.nth; nth < c.nth + 5; ++nth) {
      fake.Fail(c.call, nth, c.code);
    }
    EXPECT_EQ(RunLookup(""), c.status) << c.fault;
    EXPECT_EQ(fake.File("d/T.db"), kRows) << c.fault;
    if (c.status != 0) {
      EXPECT_EQ(fake.File("out/log"), "yesterday\r\n") << c.fault;
      EXPECT_EQ(fake.WrittenTo(StandardError().handle), testing::Report(c.status, c.place))
          << c.fault;
    } else {
      EXPECT_EQ(fake.File("out/log"), "yesterday\r\n.XG1\r\n") << c.fault;
    }
  }
}

// A result file that may have another name is judged by the table's files
// listed to the end: a listing that breaks off after the match stops the
// run where one that broke off does, never refuses or takes the file.
TEST(WriteResult, AListingBrokenAfterTheMatchStopsTheRun) {
  const testing::HostCodes& host = testing::kHostCodes;
  testing::FakeSystem fake;
  AddTable(fake);
  fake.AddLink("out/", "r2.txt", "out/r.txt");           // two names: the listing must be read on
  fake.Fail(Call::NextListingEntry, 6, host.ioFailure);  // after T.XG1, the match
  int code = ErrorCodeFor(host.ioFailure, Direction::Reading);
  EXPECT_EQ(RunLookup("out/r2.txt"), code);
  EXPECT_EQ(fake.WrittenToOutput(), testing::Report(code, 0x00030003));
  EXPECT_EQ(fake.File("out/r.txt"), ".X00\r\n");
}

// An answer the search could not give is never written as one: the run
// stops with the place of the reason.
TEST(LookUp, AnUnknownAnswerStopsTheRun) {
  const testing::HostCodes& host = testing::kHostCodes;
  const testing::PlantedStop cases[] = {
      {"a folder not listed answered as none", Call::OpenListing, 1, host.ioFailure, kReadFault,
       0x00030004},
      {"a listing cut short answered as none", Call::NextListingEntry, 1, host.ioFailure,
       kReadFault, 0x00030003},
      {"an index file not judged answered as none", Call::OpenListedFile, 1, host.accessDenied,
       kAccessDenied, 0x00030002},
  };
  for (const testing::PlantedStop& c : cases) {
    testing::FakeSystem fake;
    fake.AddFile("d/", "T.db", "");
    fake.AddFile("d/", "T.XG0", std::string(2048, 'x'));
    fake.AddFolder("out/");
    fake.Fail(c.call, c.nth, c.code);
    EXPECT_EQ(RunLookup("out/r.txt"), c.status) << c.fault;
    EXPECT_EQ(fake.WrittenToOutput(), testing::Report(c.status, c.place)) << c.fault;
    EXPECT_EQ(fake.File("out/r.txt"), std::nullopt) << c.fault << ": a result written";
  }
}

// The table's folder renamed while it is listed (Windows lets another
// program do so, and opens each file by its path): a candidate not found
// then says nothing of itself, and the answer is unknown, never ".X00".
// A candidate gone from a folder still there is passed over as ever.
TEST(LookUp, AFolderRenamedDuringTheSearchLeavesTheAnswerUnknown) {
  for (bool folderMoved : {true, false}) {
    testing::FakeSystem fake;
    fake.AddFile("d/", "T.db", kRows);
    fake.AddFile("d/", "T.XG0", testing::IndexFileBytes("By Name"));
    fake.AddFile("d/", "T.XG1", testing::IndexFileBytes("By City"));
    fake.AddFolder("out/");
    fake.Before(Call::OpenListedFile, 2, [&] {
      if (folderMoved) {
        fake.MoveFolder("d/", "renamed/");
      } else {
        fake.Remove("d/T.XG1");
      }
    });
    int status = *RunLookup("out/r.txt");
    if (folderMoved) {
      EXPECT_NE(status, 0);
      EXPECT_EQ(fake.WrittenToOutput(), testing::Report(status, 0x00030002));
      EXPECT_EQ(fake.File("out/r.txt"), std::nullopt);
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(fake.File("out/r.txt"), ".X00\r\n");
    }
  }
}

// A folder with no file of the table holds no table: a mistyped path or an
// empty variable for the table stops with 2 where a folder that cannot be
// listed does, rather than answer ".X00". A .db alone is a table without
// index files; a pattern names no one table.
TEST(LookUp, ATableThatIsNotThereIsNoLookup) {
  struct Case {
    const char* fault;
    std::vector<std::string> files;
    const char* table;
    int status;
  } cases[] = {
      {"no file at all answered", {}, "T", kFileNotFound},
      {"another name of the table taken for the table",
       {"T.TXT", "T.X00", "U.db"},
       "T",
       kFileNotFound},
      {"a .db without index files stopped", {"T.db"}, "T", 0},
      {"index files without a .db stopped", {"T.XG0"}, "T", 0},
      {"a pattern taken for a table", {"U.TXT"}, "T*", 0},
  };
  for (const Case& c : cases) {
    testing::FakeSystem fake;
    fake.AddFolder("d/");
    fake.AddFile("out/", "r.txt", "yesterday");
    for (const std::string& name : c.files) {
      fake.AddFile("d/", name, std::string(2048, 'x'));
    }
    EXPECT_EQ(RunLookup("out/r.txt", false, c.table), c.status) << c.fault;
    if (c.status != 0) {
      EXPECT_EQ(fake.WrittenToOutput(), testing::Report(c.status, 0x00030004)) << c.fault;
      EXPECT_EQ(fake.File("out/r.txt"), "yesterday") << c.fault;
    } else {
      EXPECT_EQ(fake.File("out/r.txt"), ".X00\r\n") << c.fault;
    }
  }
}

}  // namespace
}  // namespace morlent
