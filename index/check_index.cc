#include "index/check_index.h"

#include <array>

#include "index/header_read.h"
#include "platform/error_codes.h"

namespace morlent {

namespace {

// A verdict on the file itself, before its header block is judged.
IndexFileJudgement Rejected(Verdict verdict, int failure = 0) {
  IndexFileJudgement judgement;
  judgement.verdict = verdict;
  judgement.failure = failure;
  return judgement;
}

}  // namespace

Verdict FailureVerdict(int failure, Verdict unknownVerdict) {
  switch (failure) {
    case kFileNotFound:
    case kPathNotFound:
      return Verdict::Gone;
    case kSharingViolation:
    case kLockViolation:
      return Verdict::InUse;
    default:
      return unknownVerdict;
  }
}

IndexFileJudgement CheckIndexFile(const ListedFile& listed, std::string_view sortOrder,
                                  std::string_view indexLabel, LeadBytes leadBytes) {
  std::array<unsigned char, kHeaderBlockSize> block{};
  HeaderBlockRead read = ReadHeaderBlock(listed, block);
  IndexFileJudgement judgement;
  switch (read.outcome) {
    case BlockRead::NotRegularFile:
      judgement = Rejected(Verdict::NotRegularFile);
      break;
    case BlockRead::CannotOpen:
      judgement = Rejected(FailureVerdict(read.failure, Verdict::CannotOpen), read.failure);
      break;
    case BlockRead::CannotRead:
      // The file was opened, so it was there: no failure after the open
      // says it has gone (a network or FUSE file system answers a read
      // with any code).
      judgement = Rejected(FailureVerdict(read.failure, Verdict::CannotRead) == Verdict::InUse
                               ? Verdict::InUse
                               : Verdict::CannotRead,
                           read.failure);
      break;
    case BlockRead::Read:
      judgement =
          JudgeHeaderBlock(std::span(block).first(read.got), sortOrder, indexLabel, leadBytes);
      break;
  }
  judgement.closeFailure = read.closeFailure;
  return judgement;
}

}  // namespace morlent
