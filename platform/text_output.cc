#include "platform/text_output.h"

#include "platform/error_codes.h"
#include "platform/text_output_system.h"

namespace morlent {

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

int EndLine(TextFile& file) {
  if (int code = WriteText(file, "\r\n"); code != 0) {
    return code;
  }
  return IsCharacterDevice(file) ? FlushText(file) : 0;
}

int WriteLine(TextFile& file, std::string_view text) {
  int code = WriteText(file, text);
  return code != 0 ? code : EndLine(file);
}

int FlushText(TextFile& file) {
  int code = WriteUnbuffered(file, std::string_view(file.buffer.data(), file.used));
  file.used = 0;
  return code;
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
  int closed = CloseTextHandle(file);
  return code != 0 ? code : closed;
}

}  // namespace morlent
