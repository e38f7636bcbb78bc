// Every failure the system can give, at every call a whole lookup makes:
// each run ends with the right line and status 0, or with a stop and no
// line; never status 0 with a wrong or stale line, never a table file
// written. The walk reads the native codes by its own table (kHostCodes),
// never by the program's mapping, which it would then take on trust.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fake_system.h"
#include "front/lookup.h"
#include "front/result.h"
#include "header_fixture.h"
#include "platform/error_codes.h"
#include "platform/run.h"
#include "platform/text_output.h"

namespace morlent {
namespace {

using testing::Call;
using testing::EndOf;

struct TableFile {
  std::string name;
  std::string bytes;
};

// A lookup of table T in d/ for BY CITY under ASCII.
struct Scenario {
  const char* name;
  std::vector<TableFile> files;  // in listing order
  std::string resultFile;        // in out/; empty: standard output
  std::optional<std::string> heldBefore;
};

std::vector<TableFile> DemoTable() {
  return {{"T.db", "customer rows"},
          {"T.PX", "primary index"},
          {"T.XG0", testing::IndexFileBytes("By Name")},
          {"T.YG0", testing::IndexFileBytes("By City")},
          {"T.XG1", testing::IndexFileBytes("By City")},
          {"T.XG2", testing::IndexFileBytes("By Region")}};
}

std::vector<TableFile> MatchListedLast() {
  return {{"T.XG0", testing::IndexFileBytes("By Name")},
          {"T.db", "customer rows"},
          {"T.XH0", "short"},
          {"T.XG2", testing::IndexFileBytes("By Region")},
          {"T.XG1", testing::IndexFileBytes("By City")}};
}

// How a run ended: its status, the result file's bytes (none: absent), what
// standard output took.
struct Outcome {
  int status = 0;
  std::optional<std::string> result;
  std::string output;
  bool tableUntouched = true;
};

// The scenario's table without the files named in without.
void AddScenario(testing::FakeSystem& fake, const Scenario& s,
                 const std::set<std::string>& without) {
  fake.AddFolder("d/");
  for (const TableFile& file : s.files) {
    if (!without.contains(file.name)) {
      fake.AddFile("d/", file.name, file.bytes);
    }
  }
  fake.AddFolder("out/");
  if (s.heldBefore) {
    fake.AddFile("out/", s.resultFile, *s.heldBefore);
  }
}

// Runs the lookup on a fake made by prepare; counts, when given, takes the
// calls the run made.
Outcome RunLookup(const Scenario& s, const std::function<void(testing::FakeSystem&)>& prepare,
                  const std::set<std::string>& without = {},
                  std::map<Call, int>* counts = nullptr) {
  testing::FakeSystem fake;
  AddScenario(fake, s, without);
  prepare(fake);
  Request request;
  request.action = Action::Lookup;
  request.args.TableName = "T";
  request.args.SortOrder = "ASCII";
  request.args.IndexLabel = "BY CITY";
  request.tableDir = "d/";
  request.resultFile = s.resultFile.empty() ? "" : "out/" + s.resultFile;
  Explanation explanation(request.args, request.charSet, false, 0);
  std::optional<int> ended = EndOf([&] {
    TableFiles files;
    StandardFilesJudge judge(files, explanation);
    SearchResult found = LookUp(request, explanation, files, judge);
    WriteResult(found.extension, request.resultFile, files, explanation);
    EndRun(0);
  });
  Outcome outcome;
  outcome.status = ended.value_or(-1);
  if (!s.resultFile.empty()) {
    outcome.result = fake.File("out/" + s.resultFile);
  }
  outcome.output = fake.WrittenToOutput();
  for (const TableFile& file : s.files) {
    if (!without.contains(file.name) && fake.File("d/" + file.name) != file.bytes) {
      outcome.tableUntouched = false;
    }
  }
  if (counts != nullptr) {
    *counts = fake.calls;
  }
  return outcome;
}

// The line of a run that ended well.
std::string LineOf(const Scenario& s, const Outcome& o) {
  return s.resultFile.empty() ? o.output : o.result.value_or("");
}

// Whether a stopped run left no line: the result file absent, as it was,
// or empty; standard output holding nothing but the report. The close of
// the file the line went to (the result file, or standard output at the
// run's end) is the one step after the line reached it: when it fails, the
// file may hold the line, which the status then says may be lost.
bool NoLine(const Scenario& s, const Outcome& o) {
  if (!s.resultFile.empty()) {
    return !o.result || o.result == s.heldBefore || o.result->empty();
  }
  return o.output.empty() || o.output.starts_with("Runtime error ");
}

// The host's native codes: every code its table names, one it does not,
// and every code the walk itself reads (kHostCodes), named or not.
std::vector<int> NativeCodes() {
  std::set<int> codes(testing::kHostCodes.nameLeadsNowhere.begin(),
                      testing::kHostCodes.nameLeadsNowhere.end());
  if (testing::kHostCodes.listingEnded) {
    codes.insert(*testing::kHostCodes.listingEnded);
  }
  bool unnamed = false;
  for (int native = 1; native < 2000; ++native) {
    bool named = ErrorCodeFor(native, Direction::Reading) != kGeneralFailure ||
                 ErrorCodeFor(native, Direction::Writing) != kGeneralFailure;
    if (named || !unnamed) {
      codes.insert(native);
      unnamed = unnamed || !named;
    }
  }
  return {codes.begin(), codes.end()};
}

constexpr Call kCodeCalls[] = {
    Call::OpenListing,       Call::NextListingEntry, Call::LookAtListed,  Call::OpenListedFile,
    Call::SizeIfRegularFile, Call::ReadSome,         Call::CloseHandle,   Call::OpenFolder,
    Call::OpenForWriting,    Call::DescribeOpenFile, Call::EmptyOpenFile, Call::RemoveCreated,
    Call::WriteSome,         Call::WriteToConsole,
};
// Calls whose fault is an answer of none, or Other. A name's characters
// said to differ, and an interrupt said to have come, are answers the run
// must take as given, and no failures: they are not walked.
constexpr Call kAnswerCalls[] = {Call::KindOfFile, Call::WriteToConsole, Call::LongFilePath,
                                 Call::Encode, Call::Decode};

// Whether the system's native code says that a name leads to no file, by
// the walk's own table.
bool MeansGone(int native) {
  const std::vector<int>& nowhere = testing::kHostCodes.nameLeadsNowhere;
  return std::find(nowhere.begin(), nowhere.end(), native) != nowhere.end();
}

void Nothing(testing::FakeSystem& /*fake*/) {}

const char* NameOf(Call call) {
  static const std::map<Call, const char*> kNames = {
      {Call::OpenListing, "openListing"},
      {Call::NextListingEntry, "nextListingEntry"},
      {Call::LookAtListed, "lookAtListed"},
      {Call::OpenListedFile, "openListedFile"},
      {Call::SizeIfRegularFile, "sizeIfRegularFile"},
      {Call::ReadSome, "readSome"},
      {Call::CloseHandle, "closeHandle"},
      {Call::OpenFolder, "openFolder"},
      {Call::OpenForWriting, "openForWriting"},
      {Call::DescribeOpenFile, "describeOpenFile"},
      {Call::EmptyOpenFile, "emptyOpenFile"},
      {Call::DuplicateDescriptor, "duplicateDescriptor"},
      {Call::RemoveCreated, "removeCreated"},
      {Call::WriteSome, "writeSome"},
      {Call::KindOfFile, "kindOfFile"},
      {Call::WriteToConsole, "writeToConsole"},
      {Call::LongFilePath, "longFilePath"},
      {Call::Encode, "encode"},
      {Call::Decode, "decode"},
      {Call::SameNameCharacter, "sameNameCharacter"},
  };
  return kNames.at(call);
}

TEST(FaultWalk, EveryFailureAtEveryCallEndsRightOrStops) {
  const std::vector<Scenario> scenarios = {
      // A stale line no lookup can give, so that one left in place
      // never passes for an answer.
      {"the demo table, the line to a result file", DemoTable(), "r.txt", "STALE\r\n"},
      {"the demo table, the line to standard output", DemoTable(), "", std::nullopt},
      {"the match listed last, a new result file", MatchListedLast(), "new.txt", std::nullopt},
  };
  const std::vector<int> natives = NativeCodes();
  auto start = std::chrono::steady_clock::now();
  int runs = 0;
  for (const Scenario& s : scenarios) {
    std::map<Call, int> calls;
    Outcome clean = RunLookup(s, Nothing, {}, &calls);
    ASSERT_EQ(clean.status, 0) << s.name;
    const std::string right = LineOf(s, clean);
    ASSERT_EQ(right, ".XG1\r\n") << s.name;
    // What the table gives without one of its files, for a failure that
    // says the file is gone.
    std::set<std::string> withoutOne = {right};
    for (const TableFile& file : s.files) {
      Outcome o = RunLookup(s, Nothing, {file.name});
      if (o.status == 0) {
        withoutOne.insert(LineOf(s, o));
      }
    }
    // What the table gives listed up to each of its files, for a listing
    // the system says has ended there.
    std::set<std::string> listedInPart = {right};
    for (std::size_t listed = 1; listed < s.files.size(); ++listed) {
      std::set<std::string> rest;
      for (std::size_t after = listed; after < s.files.size(); ++after) {
        rest.insert(s.files[after].name);
      }
      Outcome o = RunLookup(s, Nothing, rest);
      if (o.status == 0) {
        listedInPart.insert(LineOf(s, o));
      }
    }
    auto judge = [&](const Outcome& o, Call call, int nth, std::optional<int> native) {
      ++runs;
      bool gone = native && MeansGone(*native);
      bool ended =
          call == Call::NextListingEntry && native && native == testing::kHostCodes.listingEnded;
      std::string where = std::string(s.name) + ": " + NameOf(call) + " #" + std::to_string(nth) +
                          (native ? " failing with " + std::to_string(*native) : " answering none");
      EXPECT_TRUE(o.tableUntouched) << where << ": a table file written";
      if (o.status == 0) {
        std::string line = LineOf(s, o);
        EXPECT_TRUE(line == right || (gone && withoutOne.contains(line)) ||
                    (ended && listedInPart.contains(line)))
            << where << ": status 0 with " << line;
      } else if (call != Call::CloseHandle || nth != calls[call]) {
        EXPECT_TRUE(NoLine(s, o)) << where << ": status " << o.status << " with a line";
      }
      EXPECT_GT(o.status, -1) << where << ": no end";
    };
    for (Call call : kCodeCalls) {
      for (int nth = 1; nth <= calls[call]; ++nth) {
        for (int native : natives) {
          judge(RunLookup(s, [&](testing::FakeSystem& fake) { fake.Fail(call, nth, native); }),
                call, nth, native);
        }
      }
    }
    for (Call call : kAnswerCalls) {
      for (int nth = 1; nth <= calls[call]; ++nth) {
        judge(RunLookup(s, [&](testing::FakeSystem& fake) { fake.Fail(call, nth, 0); }), call, nth,
              std::nullopt);
      }
    }
  }
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  std::printf("fault walk: %d runs over %zu native codes in %lld ms\n", runs, natives.size(),
              static_cast<long long>(took.count()));
  EXPECT_GT(runs, 0);
}

}  // namespace
}  // namespace morlent
