#include "index/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fake_system.h"
#include "header_fixture.h"
#include "index/dir_search.h"
#include "index/table_name.h"
#include "platform/text_output.h"

namespace morlent {
namespace {

namespace fs = std::filesystem;

TEST(IsCandidateExtension, Table) {
  struct Case {
    std::string_view ext;
    bool candidate;
  } cases[] = {
      {".XG0", true},
      {".XG9", true},
      {".XH1", true},
      {".XZZ", true},
      {".X\2000", true},  // a byte above 127, then "0"
      {".X\xff\xff", true},
      {".xg0", true},   // the listing's name is taken upper-cased
      {".Xf0", false},  // f upper-cases to F, which is not above F
      {".X00", false},
      {".X99", false},
      {".XA0", false},
      {".XF9", false},
      {".YG0", false},
      {".DB", false},
      {".PX", false},
      {".X", false},
      {".XG", false},
      {".XG01", false},  // held whole: five characters
      {".XG0.BAK", false},
      {"", false},
      {".XG\n", false},
      {".XG\x7f", false},  // no control byte reaches the answer
      {".X\x7f"
       "0",
       false},
      {".XG\x1b", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsCandidateExtension(c.ext), c.candidate) << c.ext;
  }
}

// The extensions of the files a table is made of, which no line is
// written to: its .db, its .PX, its index files and their companions.
TEST(IsTableFileExtension, Table) {
  struct Case {
    std::string_view ext;
    bool tables;
  } cases[] = {
      {".db", true},
      {".DB", true},
      {".Db", true},
      {".PX", true},
      {".px", true},
      {".XG1", true},
      {".xg1", true},
      {".YG0", true},
      {".yzz", true},
      {".X\xc3\xa9"
       "1",
       true},                // a letter of two bytes in UTF-8
      {".X\x80\x81", true},  // bytes of no UTF-8
      {".X00", false},
      {".XF9", false},
      {".YF0", false},
      {".XG", false},
      {".XG01", false},
      {".TXT", false},
      {".dbx", false},
      {".P", false},
      {"", false},
      {".ZG1", false},
      {".PXX", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsTableFileExtension(c.ext), c.tables) << c.ext;
  }
}

TEST(MatchesTableName, Table) {
  struct Case {
    std::string_view entry, table;
    bool matches;
  } cases[] = {
      {"CUST.XG0", "CUST", true},
      {"cust.xg0", "CUST", true},  // case ignored
      {"CUST", "CUST", true},      // no extension at all
      {"CUSTX.XG0", "CUST", false},
      {"CUS.XG0", "CUST", false},
      {"CUS", "CUST", false},  // the entry's name ends first
      {"CUST.XG0", "", false},
      {".XG0", "", true},  // the search hides such names itself
      {"CUST.XG0", "C?ST", true},
      {"CUS.XG0", "CUS?", true},  // ? also stands for the end of the name
      {"CUS", "CUS?", true},      // and for the end of an entry without a dot
      {"CU.XG0", "CUS?", false},
      {"CUSTOMER.XG0", "CU*", true},
      {"CUSTOMER.XG0", "CU*ZZZ", true},  // * ends the comparison
      {"C\xe9.XG0", "C\xc9", false},     // only ASCII letters fold
      // A name may hold dots: the extension is what follows the last one.
      {"cust.v2.XG1", "cust.v2", true},
      {"cust.v2.XG1", "CUST.V2", true},
      {"cust.v2.XG1", "cust", false},  // no file of cust.v2 is one of cust
      {"CUST.XG0.BAK", "CUST", false},
      {"CUST.XG0.BAK", "CUST.XG0", true},
      {"cust.v2.XG1", "cust*", false},  // neither * nor ? stands for a dot
      {"cust.v2.XG1", "cust?v2", false},
      {"cust.v2.XG1", "cust.*", true},
      {"cust.v2.XG1", "*", false},
      {"CUS.v2.XG1", "CUS?.v2", true},    // ? at a dot is the end of a name
      {"Caf\xc3\xa9.XG0", "Caf?", true},  // ? is one character of UTF-8
      {"Caf\xc3\xa9x.XG0", "Caf?x", true},
      {"Caf\xe9x.XG0", "Caf?x", true},  // or one byte that is no UTF-8
      {"Caf\xc3\xa9.XG0", "Caf??", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesTableName(c.entry, c.table), c.matches) << c.entry << " ~ " << c.table;
  }
}

// A folder of the table's files made for one test, removed after it.
class FindIndexFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("morlent-search-" + std::to_string(std::random_device()()));
    ASSERT_TRUE(fs::create_directory(dir_));
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, std::string_view label) {
    std::ofstream(dir_ / fs::u8path(name), std::ios::binary) << testing::IndexFileBytes(label);
  }

  std::string Dir() const { return dir_.string() + std::string(1, fs::path::preferred_separator); }

  fs::path dir_;
};

// The first match as the folder lists it, not as names sort; the trace sees
// every file of the table up to it, and no other table's.
TEST(FindIndexFile, FirstMatchInListingOrderAndWhatTheTraceSees) {
  testing::FakeSystem fake;
  fake.AddFile("d/", "CUST.XG0", testing::IndexFileBytes("By Name"));
  fake.AddFile("d/", "ORDERS.XG3", testing::IndexFileBytes("By City"));
  fake.AddFile("d/", "CUST.db", "rows");
  fake.AddFile("d/", "CUST.YG0", testing::IndexFileBytes("By City"));
  fake.AddFile("d/", "CUST.XG2", testing::IndexFileBytes("By City"));
  fake.AddFile("d/", "CUST.XG1", testing::IndexFileBytes("By City"));
  std::vector<std::string> seen;
  SearchResult found =
      FindIndexFile("d/", "CUST", "ASCII", "BY CITY", kBytesAsTyped, [&](const SearchStep& step) {
        seen.emplace_back(step.name);
        EXPECT_EQ(step.candidate, step.name != "CUST.db" && step.name != "CUST.YG0");
      });
  EXPECT_EQ(found.foundName, "CUST.XG2");
  EXPECT_EQ(found.extension, ".XG2");
  EXPECT_EQ(seen, (std::vector<std::string>{"CUST.XG0", "CUST.db", "CUST.YG0", "CUST.XG2"}));
}

TEST_F(FindIndexFileTest, AnExtensionThePageCannotWriteIsNoIndexFile) {
  // On Windows the answer is written in the page, and 437 has no Cyrillic;
  // Linux names stay the bytes on disk, "Ж" two of them.
  Write("CUST.X\u0416", "By City");
  SearchResult found = FindIndexFile(Dir(), "CUST", "ASCII", "BY CITY", CharSet{.codePage = 437});
  EXPECT_EQ(found.foundName, kNamesAreText ? "" : "CUST.X\u0416");
}

// The table of one folder in the fake system: its .db, an index file of
// another label and, with a match, one of the label looked up.
void AddTable(testing::FakeSystem& fake, bool withMatch) {
  fake.AddFile("d/", "T.db", "");
  fake.AddFile("d/", "T.XG0", testing::IndexFileBytes("By Name"));
  fake.AddFile("d/", withMatch ? "T.XG1" : "T.XG2",
               testing::IndexFileBytes(withMatch ? "By City" : "By Zip"));
}

// Every failure of the system the search can meet, as the host system
// gives it: the answer it leaves, known or not, and never a handle open.
TEST(FindIndexFile, FailuresOfTheSystem) {
  using testing::Call;
  const testing::HostCodes& host = testing::kHostCodes;
  struct Case {
    const char* fault;  // what a wrong answer would show
    Call call;
    int nth;
    std::optional<int> code;  // none: the host has no such code
    bool withMatch;
    const char* found;
    Unknown unknown;
    int unknownCode;
    Verdict verdict = Verdict::CannotOpen;  // of the candidate not judged
  } cases[] = {
      {"a file gone since the listing taken for one not judged", Call::OpenListedFile, 1,
       host.fileNotFound, false, "", Unknown::None, 0},
      {"a file that cannot be opened answered as none", Call::OpenListedFile, 1, host.accessDenied,
       false, "", Unknown::Candidate, kAccessDenied},
      {"a match after a file not judged not answered", Call::OpenListedFile, 1, host.accessDenied,
       true, "T.XG1", Unknown::None, 0},
      {"a share gone taken for a file gone", Call::OpenListedFile, 1, host.networkGone, false, "",
       Unknown::Candidate, kNetworkNameGone},
      {"a file held without sharing answered as none", Call::OpenListedFile, 1,
       host.sharingViolation, false, "", Unknown::Candidate, kSharingViolation, Verdict::InUse},
      {"a locked file answered as none", Call::ReadSome, 1, host.lockViolation, false, "",
       Unknown::Candidate, kLockViolation, Verdict::InUse},
      {"a failed read answered as none", Call::ReadSome, 1, host.ioFailure, false, "",
       Unknown::Candidate, kReadFault, Verdict::CannotRead},
      {"a read failing with code 1 taken for a short file", Call::ReadSome, 1, host.invalidFunction,
       false, "", Unknown::Candidate, 1, Verdict::CannotRead},
      {"a file whose size cannot be asked answered as none", Call::SizeIfRegularFile, 1,
       host.ioFailure, false, "", Unknown::Candidate, kReadFault, Verdict::CannotRead},
      {"a folder that cannot be listed answered as none", Call::OpenListing, 1, host.ioFailure,
       true, "", Unknown::FolderNotListed, kReadFault},
      {"a folder not there answered as none", Call::OpenListing, 1, host.pathNotFound, true, "",
       Unknown::FolderNotListed, kPathNotFound},
      {"a listing cut short answered as none", Call::NextListingEntry, 2, host.ioFailure, true, "",
       Unknown::ListingCutShort, kReadFault},
      {"a listing that fails after the match spoils it", Call::NextListingEntry, 3, host.ioFailure,
       true, "T.XG1", Unknown::None, 0},
  };
  for (const Case& c : cases) {
    if (!c.code) {
      continue;  // no such failure on this system
    }
    testing::FakeSystem fake;
    AddTable(fake, c.withMatch);
    fake.Fail(c.call, c.nth, *c.code);
    SearchResult found = FindIndexFile("d/", "T", "ASCII", "BY CITY");
    EXPECT_EQ(found.foundName, c.found) << c.fault;
    EXPECT_EQ(found.unknown, c.unknown) << c.fault;
    EXPECT_EQ(found.unknownCode, c.unknownCode) << c.fault;
    if (c.unknown == Unknown::Candidate) {
      EXPECT_EQ(found.unknownCandidate, "T.XG0") << c.fault;
      EXPECT_EQ(found.unknownVerdict, c.verdict) << c.fault;
    }
    EXPECT_EQ(fake.OpenHandles(), 0U) << c.fault << ": a handle left open";
  }
}

TEST(FindIndexFile, AReadInPiecesIsReadWhole) {
  testing::FakeSystem fake;
  AddTable(fake, true);
  fake.ShortRead(2, 100);  // the second file's first read
  EXPECT_EQ(FindIndexFile("d/", "T", "ASCII", "BY CITY").foundName, "T.XG1");
}

// The trace tells of every regular file of the table, asking the system
// what an entry is where the listing did not say; an entry it cannot ask
// about is none, unless memory ran out.
TEST(FindIndexFile, TheTraceAsksWhatAnEntryIs) {
  std::vector<std::string> seen;
  SearchTrace trace = [&](const SearchStep& step) { seen.emplace_back(step.name); };
  {
    testing::FakeSystem fake;
    fake.AddFile("d/", "T.db", "", EntryKind::Unknown);
    fake.AddOther("d/", "T.dir", EntryKind::Unknown);
    fake.AddFile("d/", "T.txt", "", EntryKind::Unknown);
    fake.AddFile("d/", "T.XG1", testing::IndexFileBytes("By City"));
    fake.Fail(testing::Call::LookAtListed, 3, testing::kHostCodes.ioFailure);
    EXPECT_EQ(FindIndexFile("d/", "T", "ASCII", "BY CITY", kBytesAsTyped, trace).foundName,
              "T.XG1");
    EXPECT_EQ(seen, (std::vector<std::string>{"T.db", "T.XG1"}));
  }
  testing::FakeSystem shortOfMemory;
  shortOfMemory.AddFile("d/", "T.db", "", EntryKind::Unknown);
  shortOfMemory.Fail(testing::Call::LookAtListed, 1, testing::kHostCodes.noMemory);
  EXPECT_EQ(
      testing::EndOf([&] { FindIndexFile("d/", "T", "ASCII", "BY CITY", kBytesAsTyped, trace); }),
      kOutOfMemory);
}

// A keyboard interrupt ends the run at the step it came in, and the step
// after it is never made.
TEST(FindIndexFile, AnInterruptEndsTheRunAtItsStep) {
  using testing::Call;
  struct Case {
    const char* fault;  // what a wrong end would show
    Call call;
    const char* path;
    Call never;  // the step after it
  } cases[] = {
      {"a keyboard interrupt while the folder is listed passed over", Call::OpenListing, "d/",
       Call::OpenListedFile},
      {"a keyboard interrupt while an index file opens passed over", Call::OpenListedFile,
       "d/T.XG0", Call::ReadSome},
      {"a keyboard interrupt while an index file is read passed over", Call::ReadSome, "d/T.XG0",
       Call::CloseHandle},
  };
  for (const Case& c : cases) {
    testing::FakeSystem fake;
    AddTable(fake, true);
    fake.InterruptDuring(c.call, c.path);
    EXPECT_EQ(testing::EndOf([] { FindIndexFile("d/", "T", "ASCII", "BY CITY"); }),
              kInterruptStatus)
        << c.fault;
    EXPECT_EQ(fake.Calls(c.never), 0) << c.fault;
    EXPECT_EQ(fake.WrittenToOutput(), "") << c.fault;
  }
}

// The failures that end the run where they happen, with the report and
// its place, or at once at an interrupt.
TEST(FindIndexFile, FailuresThatStopTheRun) {
  using testing::Call;
  const testing::HostCodes& host = testing::kHostCodes;
  const testing::PlantedStop cases[] = {
      {"a failed close of an index file passed over", Call::CloseHandle, 1, host.ioFailure,
       kReadFault, 0x00030001},
      {"memory running out taken for a file not judged", Call::OpenListedFile, 1, host.noMemory,
       kOutOfMemory, 0x00010002},
      {"descriptors running out taken for a file not judged", Call::OpenListedFile, 2,
       host.noDescriptors, kTooManyOpenFiles, 0x00010003},
      {"descriptors running out taken for a folder not listed", Call::OpenListing, 1,
       host.noDescriptors, kTooManyOpenFiles, 0x00010003},
      {"memory running out taken for a listing cut short", Call::NextListingEntry, 1, host.noMemory,
       kOutOfMemory, 0x00010002},
  };
  for (const testing::PlantedStop& c : cases) {
    testing::FakeSystem fake;
    AddTable(fake, true);
    fake.Fail(c.call, c.nth, c.code);
    EXPECT_EQ(testing::EndOf([] { FindIndexFile("d/", "T", "ASCII", "BY CITY"); }), c.status)
        << c.fault;
    EXPECT_EQ(fake.WrittenToOutput(), c.place != 0 ? testing::Report(c.status, c.place) : "")
        << c.fault;
  }
}

}  // namespace
}  // namespace morlent
