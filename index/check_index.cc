#include "index/check_index.h"

#include <array>

#include "platform/byte_file.h"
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

Verdict FailureVerdict(int failure, Verdict otherwise) {
  // A file held by another program says nothing of what it holds: the
  // search must not take it for a file that is no match.
  return failure == kSharingViolation || failure == kLockViolation ? Verdict::InUse : otherwise;
}

IndexFileJudgement CheckIndexFile(const ListedFile& listed, std::string_view sortOrder,
                                  std::string_view indexLabel, LeadBytes leadBytes) {
  ByteFile file;
  if (!OpenListedFile(file, listed)) {
    return Rejected(Verdict::NotRegularFile);
  }
  if (!IsOpen(file)) {
    int failure = TakeFailure(file);
    return Rejected(FailureVerdict(failure, Verdict::CannotOpen), failure);
  }
  // Only a regular file is read: another file could have been put in the
  // listed one's place, and a read of a device takes data away from
  // whoever else reads it.
  long long size = RegularFileSize(file);
  std::array<unsigned char, kHeaderBlockSize> block{};
  std::size_t got = 0;
  if (size >= static_cast<long long>(kHeaderBlockSize)) {
    // One read of the whole block answers as the fixed part, the move and
    // the rest of the block read one after the other would.
    got = ReadBytes(file, block);
  }
  int failure = TakeFailure(file);
  int closeFailure = CloseByteFile(file);
  IndexFileJudgement judgement;
  if (failure != 0 && failure != kShortRead) {
    judgement = Rejected(FailureVerdict(failure, Verdict::CannotRead), failure);
  } else if (size < 0) {
    judgement = Rejected(Verdict::NotRegularFile);
  } else {
    judgement = JudgeHeaderBlock(std::span(block).first(got), sortOrder, indexLabel, leadBytes);
  }
  judgement.closeFailure = closeFailure;
  return judgement;
}

}  // namespace morlent
