#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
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
  ASSERT_GT(HelpText().size(), 4 * kTextBufferSize);

  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  EXPECT_EQ(RoundTrip(pipeFds[1], pipeFds[0], HelpText()), HelpText()) << "through a pipe";

  // A character device is written at every line end instead.
  int controller = -1, device = -1;
  ASSERT_EQ(openpty(&controller, &device, nullptr, nullptr, nullptr), 0);
  termios raw{};
  ASSERT_EQ(tcgetattr(device, &raw), 0);
  cfmakeraw(&raw);  // no LF to CR LF on the way
  ASSERT_EQ(tcsetattr(device, TCSANOW, &raw), 0);
  EXPECT_EQ(RoundTrip(device, controller, HelpText()), HelpText()) << "through a terminal";
}

// What has arrived at in within a moment, without waiting for more.
std::string Arrived(int in) {
  std::string got;
  char chunk[256];
  pollfd ready{.fd = in, .events = POLLIN, .revents = 0};
  while (poll(&ready, 1, got.empty() ? 200 : 0) == 1) {
    ssize_t n = read(in, chunk, sizeof chunk);
    if (n <= 0) {
      break;
    }
    got.append(chunk, static_cast<std::size_t>(n));
  }
  return got;
}

TEST(TextOutput, TerminalGetsTheDosLineAtItsEnd) {
  // The result line on a terminal must show before the run ends; on a pipe
  // it waits for the buffer to fill or the close.
  int controller = -1, device = -1;
  ASSERT_EQ(openpty(&controller, &device, nullptr, nullptr, nullptr), 0);
  termios raw{};
  ASSERT_EQ(tcgetattr(device, &raw), 0);
  cfmakeraw(&raw);
  ASSERT_EQ(tcsetattr(device, TCSANOW, &raw), 0);
  TextFile terminal{.handle = device};
  EXPECT_EQ(WriteText(terminal, ".XG"), 0);
  EXPECT_EQ(Arrived(controller), "") << "held until the line ends";
  EXPECT_EQ(WriteDosLine(terminal, "1"), 0);
  EXPECT_EQ(Arrived(controller), ".XG1\r\n");
  EXPECT_EQ(CloseText(terminal), 0);
  close(controller);

  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  TextFile pipe{.handle = pipeFds[1]};
  EXPECT_EQ(WriteDosLine(pipe, ".XG1"), 0);
  EXPECT_EQ(Arrived(pipeFds[0]), "") << "a pipe is no character device";
  EXPECT_EQ(CloseText(pipe), 0);
  EXPECT_EQ(Arrived(pipeFds[0]), ".XG1\r\n");
  close(pipeFds[0]);
}

TEST(TextOutput, AtAnInterruptWhatIsHeldGoesOutOnlyToADiskFile) {
  // A disk file never makes the run wait, so it gets what is held; a pipe
  // could, so what is held for it is dropped.
  char path[] = "/tmp/morlent-held-XXXXXX";
  int disk = mkstemp(path);
  ASSERT_NE(disk, -1);
  TextFile file{.handle = disk};
  EXPECT_EQ(WriteDosLine(file, ".XG1"), 0);
  FlushTextWithoutWaiting(file);
  char back[16] = {};
  EXPECT_EQ(pread(disk, back, sizeof back, 0), 6);
  EXPECT_EQ(std::string(back), ".XG1\r\n");
  close(disk);
  unlink(path);

  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  TextFile pipe{.handle = pipeFds[1]};
  EXPECT_EQ(WriteDosLine(pipe, ".XG1"), 0);
  FlushTextWithoutWaiting(pipe);
  EXPECT_EQ(CloseText(pipe), 0);
  EXPECT_EQ(Arrived(pipeFds[0]), "") << "dropped, not written at the close either";
  close(pipeFds[0]);
}

}  // namespace
}  // namespace morlent
