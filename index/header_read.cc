#include "index/header_read.h"

#include "platform/calls.h"
#include "platform/error_codes.h"

namespace morlent {

namespace {

// Each failure of a quiet step is kept, a later one replacing an earlier one.
void Keep(int& pending, int code) {
  if (code != 0) {
    pending = code;
  }
}

// Reads until block is full or the file ends. A file that ends before the
// size the system gave for it changed while it was read: what it holds is
// unknown, as after a failed read.
std::size_t ReadAll(SystemHandle handle, std::span<unsigned char> block, int& pending) {
  std::size_t got = 0;
  while (got < block.size()) {
    std::size_t n = 0;
    int code = platform::ReadSome(handle, block.subspan(got), n);
    if (code != 0) {
      Keep(pending, code);
      return got;
    }
    if (n == 0) {
      Keep(pending, kReadFault);
      return got;
    }
    got += n;
  }
  return got;
}

}  // namespace

HeaderBlockRead ReadHeaderBlock(const ListedFile& listed, std::span<unsigned char> block) {
  HeaderBlockRead read;
  SystemHandle handle = kNoHandle;
  bool regularFile = true;
  int opened = platform::OpenListedFile(listed, handle, regularFile);
  if (opened == 0 && !regularFile) {
    return read;
  }
  if (opened != 0) {
    Keep(read.failure, opened);
    read.outcome = BlockRead::CannotOpen;
    return read;
  }
  int pending = 0;
  std::optional<long long>& size = read.size;
  Keep(pending, platform::SizeIfRegularFile(handle, size));
  if (size && *size >= static_cast<long long>(block.size())) {
    read.got = ReadAll(handle, block, pending);
  }
  read.closeFailure = platform::CloseHandle(handle, Direction::Reading);
  if (pending != 0) {
    read.outcome = BlockRead::CannotRead;
    read.failure = pending;
  } else if (size) {
    read.outcome = BlockRead::Read;
  }
  return read;
}

}  // namespace morlent
