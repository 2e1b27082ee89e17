/*
 * Gives end-to-end tests a throwaway folder and a way to run a built program inside it. A run
 * passes standard input, output and errors through files named after the folder but lying next to
 * it, so a test that lists or compares the folder meets none of them. Plain files also let the
 * parent wait for the child first and read afterwards, with no pipe that could fill up and block
 * the child.
 */
#include "tests/e2e_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace mojikit::test {
namespace {

// A file that cannot be opened reads as empty, the same as one with no bytes.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TempFolder::TempFolder() {
  // mkdtemp overwrites the X's in place, so this must be a writable array, copied to path_ only
  // afterwards.
  char pattern[] = "/tmp/mojikit-e2e-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // With an error code remove_all reports a failed removal instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> TempFolder::Read(const std::string& name) const {
  const std::string text = Slurp(Path(name));
  return {text.begin(), text.end()};
}

bool TempFolder::Exists(const std::string& name) const {
  struct stat st;
  // lstat does not follow links, so a symbolic link counts even when its target is missing.
  return lstat(Path(name).c_str(), &st) == 0;
}

Outcome RunProgram(const TempFolder& folder, const std::string& program,
                   const std::vector<std::string>& args, const std::string& input) {
  const std::string inPath = folder.path() + ".stdin";
  const std::string outPath = folder.path() + ".stdout";
  const std::string errPath = folder.path() + ".stderr";
  {
    // The inner block closes the stream, which flushes the input to disk before the child opens
    // it.
    std::ofstream in(inPath, std::ios::binary | std::ios::trunc);
    in << input;
  }
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    setsid();  // no controlling terminal: a key request must not wait for one
    if (chdir(folder.path().c_str()) != 0) _exit(126);
    const int in = open(inPath.c_str(), O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied from
    // the test process.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  Outcome o;
  // Exit code 3 stays 3, while an end by SIGKILL (9) becomes 137.
  o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  o.out = Slurp(outPath);
  o.err = Slurp(errPath);
  std::remove(inPath.c_str());
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return o;
}

Outcome RunTool(const TempFolder& folder, const std::vector<std::string>& args,
                const std::string& input) {
  return RunProgram(folder, MOJIKIT_BINARY, args, input);
}

}  // namespace mojikit::test
