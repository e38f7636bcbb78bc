#include "index/check_index.h"

#include <array>

#include "platform/byte_file.h"
#include "platform/error_codes.h"
#include "platform/run.h"

namespace morlent {

IndexFileJudgement CheckIndexFile(const ListedFile& listed, std::string_view sortOrder,
                                  std::string_view indexLabel) {
  ByteFile file;
  if (!OpenListedFile(file, listed)) {
    return IndexFileJudgement{Verdict::NotRegularFile, {}, {}};
  }
  if (!IsOpen(file)) {
    return IndexFileJudgement{Verdict::CannotOpen, {}, {}};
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
  StopOnFailure(CloseByteFile(file), Place::CandidateClose);
  if (size < 0) {
    return IndexFileJudgement{failure != 0 ? Verdict::CannotRead : Verdict::NotRegularFile, {}, {}};
  }
  if (failure != 0 && failure != kShortRead) {
    return IndexFileJudgement{Verdict::CannotRead, {}, {}};
  }
  return JudgeHeaderBlock(std::span(block).first(got), sortOrder, indexLabel);
}

}  // namespace morlent
