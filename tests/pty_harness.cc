/*
 * Opens a pseudo-terminal, runs a program on its slave side and plays the user's terminal on the
 * master side. StartOnPty makes the slave the child's terminal; output read from the master can
 * go, as one growing string, to TerminalAnswerer, whose replies Type can send back.
 */
#include "tests/pty_harness.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

namespace mojikit::test {

Pty::Pty(uint16_t rows, uint16_t columns) {
  winsize size = {};
  size.ws_row = rows;
  size.ws_col = columns;
  char name[256] = {};
  EXPECT_EQ(openpty(&master, &slave, name, nullptr, &size), 0);
  path = name;
}

Pty::~Pty() {
  close(master);
  close(slave);
}

void Pty::SetSize(uint16_t rows, uint16_t columns) {
  winsize size = {};
  size.ws_row = rows;
  size.ws_col = columns;
  // A changed size also makes the kernel send SIGWINCH to the foreground process group.
  EXPECT_EQ(ioctl(master, TIOCSWINSZ, &size), 0);
}

void Pty::RawMode() {
  termios t;
  tcgetattr(slave, &t);
  cfmakeraw(&t);
  tcsetattr(slave, TCSANOW, &t);
}

void Pty::Type(std::string_view keys) {
  EXPECT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
}

std::string Pty::LeftToRead() {
  // In line mode, read would hold back keys not yet ended by a newline.
  RawMode();
  const int flags = fcntl(slave, F_GETFL);
  // Once the input is drained, read fails instead of blocking, which ends the loop. Duplicated
  // descriptors share this flag, so it is restored afterwards.
  fcntl(slave, F_SETFL, flags | O_NONBLOCK);
  std::string left;
  char bytes[256];
  for (ssize_t n; (n = read(slave, bytes, sizeof bytes)) > 0;) {
    left.append(bytes, static_cast<size_t>(n));
  }
  fcntl(slave, F_SETFL, flags);
  return left;
}

std::string TerminalAnswerer::Answer(const std::string& received) {
  static constexpr std::string_view kCursor = "\x1B[6n";
  static constexpr std::string_view kKitty = "\x1B[?u";
  static constexpr std::string_view kAttributes = "\x1B[c";
  std::string out;
  // Only a whole question moves answered_: a trailing "\x1B[6" is left, and found again once a
  // later call's longer string completes it.
  for (size_t at = received.find('\x1B', answered_); at != std::string::npos;
       at = received.find('\x1B', at + 1)) {
    const std::string_view rest = std::string_view(received).substr(at);
    if (rest.substr(0, kCursor.size()) == kCursor) {
      if (!answers_.positions.empty()) {
        out += answers_.positions[std::min(positions_, answers_.positions.size() - 1)];
        ++positions_;
      }
      answered_ = at + kCursor.size();
    } else if (rest.substr(0, kKitty.size()) == kKitty) {
      if (answers_.kitty) out += "\x1B[?0u";
      answered_ = at + kKitty.size();
    } else if (rest.substr(0, kAttributes.size()) == kAttributes) {
      if (answers_.attributes) out += "\x1B[?62;22c";
      answered_ = at + kAttributes.size();
    }
  }
  return out;
}

pid_t StartOnPty(const Pty& pty, const PtyProgram& program) {
  std::vector<std::string> all = {program.program};
  all.insert(all.end(), program.args.begin(), program.args.end());
  const pid_t child = fork();
  if (child == 0) {
    // TIOCSCTTY needs a session leader that has no controlling terminal yet.
    setsid();
    ioctl(pty.slave, TIOCSCTTY, 0);
    dup2(program.input >= 0 ? program.input : pty.slave, 0);
    dup2(program.output >= 0 ? program.output : pty.slave, 1);
    dup2(pty.slave, 2);
    if (!program.folder.empty() && chdir(program.folder.c_str()) != 0) _exit(126);
    setenv("TERM", program.term.c_str(), 1);
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
  }
  return child;
}

}  // namespace mojikit::test
