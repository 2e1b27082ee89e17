// The terminal reader under a flood of input: it holds a bounded amount and
// leaves the rest in the terminal's own buffer, so the sender waits, and
// every byte still arrives, in order.
#include "platform/posix/terminal_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace mojikit::test {
namespace {

constexpr size_t kFlood = 4 << 20;

TEST(TerminalReader, FloodWaitsInTheSendersBufferAndComesWhole) {
  int pipeFds[2];
  ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
  ASSERT_EQ(fcntl(pipeFds[0], F_SETFL, O_NONBLOCK), 0);
  std::atomic<size_t> sent{0};
  std::thread sender([&] {
    const std::string block(4096, 'a');
    while (sent < kFlood) {
      const ssize_t n = write(pipeFds[1], block.data(), block.size());
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    close(pipeFds[1]);
  });

  TerminalReader reader;
  reader.SetFd(pipeFds[0]);
  // Taking nothing, the reader stops reading: the sender is held up.
  for (int i = 0; i < 200; ++i) {
    reader.FillReady();
    reader.Fill(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_LT(sent.load(), kFlood / 2);

  // Taken, every key comes, in the time a flood of this size may take.
  size_t keys = 0;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    if (reader.empty() && reader.Fill(1000) == TerminalReader::Wait::Closed) break;
    while (!reader.empty()) {
      const DecodedKey key = reader.TakeKey(false);
      ASSERT_EQ(key.status, DecodeStatus::Key);
      ASSERT_EQ(key.key & 0xFF, 'a');
      ++keys;
    }
    ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  }
  sender.join();
  close(pipeFds[0]);
  EXPECT_EQ(keys, kFlood);
}

}  // namespace
}  // namespace mojikit::test
