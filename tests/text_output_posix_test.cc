#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "front/help_text.h"
#include "platform/text_output.h"

namespace morlent {
namespace {

// Writes text through a TextFile on fd, then reads back what arrived at in.
std::string RoundTrip(int fd, int in, std::string_view text) {
  TextFile file{.handle = fd};
  EXPECT_EQ(WriteText(file, text), 0);
  EXPECT_EQ(CloseText(file), 0);
  std::string got;
  char chunk[512];
  while (got.size() < text.size()) {
    ssize_t n = read(in, chunk, sizeof chunk);
    if (n <= 0) {
      break;
    }
    got.append(chunk, static_cast<std::size_t>(n));
  }
  close(in);
  return got;
}

TEST(TextOutput, TextOfManyBuffersArrivesWhole) {
  // The help text spans many 128-byte buffers and lines.
  ASSERT_GT(kHelpText.size(), 4 * kTextBufferSize);

  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  EXPECT_EQ(RoundTrip(pipeFds[1], pipeFds[0], kHelpText), kHelpText) << "through a pipe";

  // A character device is written at every line end instead.
  int controller = -1, device = -1;
  ASSERT_EQ(openpty(&controller, &device, nullptr, nullptr, nullptr), 0);
  termios raw{};
  ASSERT_EQ(tcgetattr(device, &raw), 0);
  cfmakeraw(&raw);  // no LF to CR LF on the way
  ASSERT_EQ(tcsetattr(device, TCSANOW, &raw), 0);
  EXPECT_EQ(RoundTrip(device, controller, kHelpText), kHelpText) << "through a terminal";
}

}  // namespace
}  // namespace morlent
