/*
 * Writes to standard output are strict, their failure code going to StopOnFailure; messages on
 * standard error discard it, so a refusal still reaches its exit status.
 */
#include "front/print.h"

#include <string>

#include "front/command_line.h"
#include "front/report_places.h"
#include "platform/run.h"
#include "platform/text_output.h"

namespace morlent {

void PrintInformation(std::string_view text) {
  TextFile& out = StandardOutput();
  int code = 0;
  while (code == 0 && !text.empty()) {
    // A last line without LF gives npos and gets no line end: "a\nb" goes out as "a", a line end,
    // "b".
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    code = WriteText(out, line);
    if (code == 0 && end != std::string_view::npos) {
      code = WriteText(out, kSystemLineEnd);
    }
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  // Flushed here so that a failure to write buffered text is reported under this place.
  if (code == 0) {
    code = FlushText(out);
  }
  StopOnFailure(code, kInformationTextPlace);
}

void PrintUsageLine() {
  StopOnFailure(WriteDosLine(StandardOutput(), kUsageLine), kUsageLinePlace);
}

void SayUsageLine() { (void)WriteUnbuffered(StandardError(), std::string(kUsageLine) + "\r\n"); }

void SayBadOption(std::string_view message) {
  (void)WriteUnbuffered(StandardError(), std::string(message) + std::string(kSystemLineEnd));
}

}  // namespace morlent
