/*
 * Drives the writing of the answer, and the lookup that leads to it, against a fake system with
 * failures planted at chosen calls. Each test case makes its own FakeSystem, so files and planted
 * failures do not carry over to the next. EndOf runs one step and gives the status the run ended
 * with, or std::nullopt when the step simply returned. The WriteResult and LookUp cases also check
 * the report on standard output or the result file.
 */
#include "front/result.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "fake_system.h"
#include "front/lookup.h"
#include "platform/error_codes.h"
#include "platform/text_output.h"

namespace morlent {
namespace {

using testing::Call;

using testing::EndOf;

TEST(WriteResult, EveryStepIsStrict) {
  const testing::HostCodes& host = testing::kHostCodes;
  struct Case {
    const char* fault;  // what a wrong end would show
    const char* file;
    Call call;
    int code;  // planted at the first call; 0: none
    std::optional<int> status;
    // The high 16 bits are printed before the colon and the low 16 after it: 0x00020003 reads
    // 0002:0003 in the report.
    std::uint32_t place;
  } cases[] = {
      {"the line not written whole", "out/r.txt", Call::WriteSome, 0, std::nullopt, 0},
      {"a denied create passed over", "out/r.txt", Call::CreateTextFile, host.accessDenied,
       kAccessDenied, 0x00020002},
      {"a folder not there passed over", "none/r.txt", Call::WriteSome, 0, kPathNotFound,
       0x00020002},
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
    fake.AddFolder("out/");
    fake.AddDevice("out/", "dev");
    // With code 0 nothing is planted. none/r.txt still fails, because only out/ was added to the
    // fake system.
    if (c.code != 0) {
      fake.Fail(c.call, 1, c.code);
    }
    EXPECT_EQ(EndOf([&] { WriteResult(".XG1", c.file); }), c.status) << c.fault;
    if (c.status) {
      EXPECT_EQ(fake.WrittenTo(StandardOutput().handle), testing::Report(*c.status, c.place))
          << c.fault;
    } else {
      EXPECT_EQ(fake.File(c.file), ".XG1\r\n") << c.fault;
      EXPECT_EQ(fake.OpenHandles(), 0U) << c.fault << ": left open";
    }
  }
}

// An empty extension means no match and is written as .X00, which cannot be mistaken for a found
// file: the search does not take .X00 as a candidate.
TEST(WriteResult, NoIndexFileFound) {
  testing::FakeSystem fake;
  fake.AddFolder("out/");
  WriteResult("", "out/r.txt");
  EXPECT_EQ(fake.File("out/r.txt"), ".X00\r\n");
}

TEST(RefuseTableFileAsResult, TheTablesFilesByWhatIsThere) {
  struct Case {
    const char* fault;  // what a wrong answer would show
    const char* file;
    bool refused;
  } cases[] = {
      {"the table's .db emptied", "d/T.db", true},
      {"an index file emptied", "d/T.XG0", true},
      {"an index file's name in the table's folder taken", "d/T.XG7", true},
      {"another table's index file emptied", "e/U.XG0", true},
      {"a result file refused", "d/T.txt", false},
      {"a result file of the table's name elsewhere refused", "e/T.XG7", false},
  };
  // d/T.XG7 is not added, so its folder and name alone must get it refused. e/U.XG0 shares neither
  // with the table and must be refused for the file that is there.
  std::string block(2048, 'x');
  for (const Case& c : cases) {
    testing::FakeSystem fake;
    fake.AddFile("d/", "T.db", "");
    fake.AddFile("d/", "T.XG0", block);
    fake.AddFile("e/", "U.XG0", block);
    std::optional<int> status = EndOf([&] { RefuseTableFileAsResult(c.file, "d/", "T", nullptr); });
    EXPECT_EQ(status, c.refused ? std::optional<int>(kAccessDenied) : std::nullopt) << c.fault;
  }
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
    // The one index file gives the search something to open, so that the failure planted at
    // OpenListedFile is reached.
    fake.AddFile("d/", "T.XG0", std::string(2048, 'x'));
    fake.AddFolder("out/");
    fake.Fail(c.call, c.nth, c.code);
    Request request;
    request.action = Action::Lookup;
    request.args.TableName = "T";
    request.args.SortOrder = "ASCII";
    request.args.IndexLabel = "BY CITY";
    request.tableDir = "d/";
    request.resultFile = "out/r.txt";
    Explanation explanation(request.args, request.charSet, false, 0);
    EXPECT_EQ(EndOf([&] { LookUp(request, explanation); }), c.status) << c.fault;
    EXPECT_EQ(fake.WrittenTo(StandardOutput().handle), testing::Report(c.status, c.place))
        << c.fault;
    // out/ was added, so a missing result cannot be put down to a missing folder.
    EXPECT_EQ(fake.File("out/r.txt"), std::nullopt) << c.fault << ": a result written";
  }
}

}  // namespace
}  // namespace morlent
