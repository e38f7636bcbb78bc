#include "platform/text_output.h"

#include "platform/error_codes.h"
#include "platform/system_call.h"
#include "platform/text_output_system.h"

namespace morlent {

namespace {

// Asked once per file.
FileKind KindOf(TextFile& file) {
  if (file.kind == FileKind::NotAskedYet) {
    file.kind = AskFileKind(file);
  }
  return file.kind;
}

bool IsCharacterDevice(TextFile& file) { return KindOf(file) == FileKind::CharacterDevice; }

}  // namespace

int WriteText(TextFile& file, std::string_view text) {
  while (!text.empty()) {
    if (file.used == file.buffer.size()) {
      if (int code = FlushText(file); code != 0) {
        return code;
      }
    }
    std::size_t room = file.buffer.size() - file.used;
    std::size_t take = text.size() < room ? text.size() : room;
    text.copy(file.buffer.data() + file.used, take);
    file.used += take;
    text.remove_prefix(take);
  }
  return 0;
}

int EndDosLine(TextFile& file) {
  if (int code = WriteText(file, "\r\n"); code != 0) {
    return code;
  }
  return IsCharacterDevice(file) ? FlushText(file) : 0;
}

int WriteDosLine(TextFile& file, std::string_view text) {
  int code = WriteText(file, text);
  return code != 0 ? code : EndDosLine(file);
}

int FlushText(TextFile& file) {
  // Taken out of the buffer before the write: an interrupt that ends the
  // run while it writes must not write it again.
  std::string_view held(file.buffer.data(), file.used);
  file.used = 0;
  return WriteUnbuffered(file, held);
}

void FlushTextWithoutWaiting(TextFile& file) {
  if (file.used > 0 && KindOf(file) == FileKind::DiskFile) {
    (void)FlushText(file);
  }
  file.used = 0;
}

int WriteUnbuffered(TextFile& file, std::string_view text) {
  if (text.empty()) {
    return 0;
  }
  if (file.handle == kNoHandle) {
    return kInvalidHandle;
  }
  int code = WriteWhole(file, text);
  if (code == kNothingTaken) {
    // A device that takes fewer bytes than asked has not failed; a disk has.
    return IsCharacterDevice(file) ? 0 : kDiskWriteError;
  }
  return code;
}

int CloseText(TextFile& file) {
  int code = FlushText(file);
  int closed = CloseSystemHandle(file.handle, Direction::Writing);
  return code != 0 ? code : closed;
}

}  // namespace morlent
