// Running the built binary in a temporary folder of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mojikit::test {

struct Outcome {
  int exitCode = -1;  // or 128 + signal
  std::string out;
  std::string err;
};

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string Path(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
  std::vector<uint8_t> Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
};

// Runs `program` in `folder` with `args`, standard input from `input`, and no
// controlling terminal. What it prints is kept beside the folder, so the
// folder holds only what the program wrote.
Outcome RunProgram(const TempFolder& folder, const std::string& program,
                   const std::vector<std::string>& args, const std::string& input = "");

// Runs mojikit the same way.
Outcome RunTool(const TempFolder& folder, const std::vector<std::string>& args,
                const std::string& input = "");

}  // namespace mojikit::test
