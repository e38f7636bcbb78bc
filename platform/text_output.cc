#include "platform/text_output.h"

#include <optional>
#include <utility>

#include "platform/calls.h"
#include "platform/code_page.h"
#include "platform/error_codes.h"
#include "platform/run.h"

namespace morlent {

namespace {

// Asked once per file. A file without a handle counts as a character
// device: it holds nothing, so the failure shows at the step that wrote.
FileKind KindOf(TextFile& file) {
  if (file.kind == FileKind::NotAskedYet) {
    file.kind =
        file.handle == kNoHandle ? FileKind::CharacterDevice : platform::KindOfFile(file.handle);
  }
  return file.kind;
}

bool IsCharacterDevice(TextFile& file) { return KindOf(file) == FileKind::CharacterDevice; }

// What became of writing a whole text: the code of the write that failed
// (0 when none did), or that a write stored nothing although it did not
// fail, which only the kind of file can judge.
struct WholeWrite {
  int failure = 0;
  bool nothingTaken = false;
};

// Writes all of text to the file's handle.
WholeWrite WriteWhole(const TextFile& file, std::string_view text) {
  while (!text.empty()) {
    std::size_t written = 0;
    int code = platform::WriteSome(file.handle, text, written);
    if (code != 0) {
      return {.failure = code};
    }
    if (written == 0) {
      return {.nothingTaken = true};
    }
    text.remove_prefix(written);
  }
  return {};
}

// The standard files as the run found them, and the code of the failure
// to make them safe, asked once.
struct TakenHandles {
  StandardHandles handles;
  int failure;
};

const TakenHandles& Taken() {
  static const TakenHandles taken = [] {
    StandardHandles handles;
    int failure = platform::TakeStandardHandles(handles);
    return TakenHandles{.handles = handles, .failure = failure};
  }();
  return taken;
}

}  // namespace

int TakeStandardFiles() {
  (void)StandardOutput();
  (void)StandardError();
  return Taken().failure;
}

TextFile& StandardOutput() {
  static TextFile output{.handle = Taken().handles.output};
  return output;
}

TextFile& StandardError() {
  static TextFile error{.handle = Taken().handles.error};
  return error;
}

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

void HoldFile(TextFile& file, std::function<bool(TextFile&)> judge) {
  if (file.handle != kNoHandle) {
    file.held = true;
    file.described = false;
    file.judge = std::move(judge);
  }
}

bool DescribeHeldFile(TextFile& file) {
  if (!file.held) {
    return false;
  }
  file.described = true;
  file.describeFailure = platform::DescribeOpenFile(file.handle, file.facts);
  // One the system cannot describe stays held: it may be any file.
  if (file.describeFailure == 0 && !file.facts.regularFile) {
    ReleaseHeldFile(file);
  }
  return file.held;
}

void ReleaseHeldFile(TextFile& file) {
  file.judge = {};
  if (file.held) {
    file.held = false;
    std::string held = std::move(file.heldText);
    file.heldText.clear();
    (void)WriteUnbuffered(file, held);
  }
}

void GiveUpFile(TextFile& file) {
  file.judge = {};
  file.handle = kNoHandle;
  file.used = 0;
  file.held = false;
  file.heldText.clear();
}

int WriteUnbuffered(TextFile& file, std::string_view text) {
  if (text.empty()) {
    return 0;
  }
  if (file.handle == kNoHandle) {
    return kInvalidHandle;
  }
  if (file.held && (file.described || DescribeHeldFile(file))) {
    file.heldText += text;
    return 0;
  }
  file.handedOver = true;
  WholeWrite whole = WriteWhole(file, text);
  if (whole.nothingTaken) {
    // A device that takes fewer bytes than asked has not failed; a disk has.
    return IsCharacterDevice(file) ? 0 : kDiskWriteError;
  }
  return whole.failure;
}

int WriteForPeople(TextFile& file, std::string_view utf8, int codePage) {
  if (file.held && !file.described) {
    DescribeHeldFile(file);  // a console takes text for people as itself
  }
  if (file.handle != kNoHandle && !file.held) {
    if (std::optional<int> code = platform::WriteToConsole(file.handle, utf8)) {
      return *code;
    }
  }
  int page = platform::PeoplesCodePage(codePage);
  if (page == 0 || page == kUtf8CodePage) {
    return WriteUnbuffered(file, utf8);
  }
  std::string bytes;
  for (std::size_t at = 0; at < utf8.size();) {
    std::size_t start = at;
    if (!NextUtf8(utf8, at)) {
      ++at;
    }
    std::string_view character = utf8.substr(start, at - start);
    if (std::optional<std::string> written = EncodeText(character, page)) {
      bytes += *written;
      continue;
    }
    for (char b : character) {
      AppendByteEscape(bytes, static_cast<unsigned char>(b));
    }
  }
  return WriteUnbuffered(file, bytes);
}

int CloseText(TextFile& file) {
  int code = FlushText(file);
  int closed = platform::CloseHandle(file.handle, Direction::Writing);
  return code != 0 ? code : closed;
}

}  // namespace morlent
