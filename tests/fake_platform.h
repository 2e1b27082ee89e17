// An in-memory platform for driving whole runs in tests: files in a map,
// scripted keys and shift states, and an emulated text screen.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/text_screen.h"

namespace mojikit {

class FakePlatform : public Platform {
 public:
  static constexpr uint16_t kRows = 50;
  static constexpr uint16_t kColumns = 80;

  // Files and folders.
  std::map<std::string, std::vector<uint8_t>> files;
  std::set<std::string> directories;
  std::map<std::string, std::string> links;  // name -> the file it stands for
  std::optional<size_t> diskCapacity;        // total bytes all files may hold

  // Keys: bytes of standard input for /M, key presses otherwise.
  std::deque<uint8_t> inputBytes;
  std::deque<KeyWord> keyPresses;
  uint8_t shiftState = 0;
  // States for successive ShiftState() reads; once used up, shiftState holds.
  std::deque<uint8_t> shiftScript;

  // What the run showed.
  std::string normalText;  // every teletype byte sent to the normal stream
  std::string errorText;
  int beeps = 0;
  int restores = 0;
  bool fullScreen = false;
  int fullScreenEntries = 0;

  const TextScreen& screen() const { return screen_; }
  uint8_t CharAt(uint16_t row, uint16_t column) const { return screen_.At(row, column).character; }
  uint8_t AttributeAt(uint16_t row, uint16_t column) const {
    return screen_.At(row, column).attribute;
  }
  std::string ScreenRow(uint16_t row) const;  // code page 437 bytes
  size_t OpenHandles() const { return handles_.size(); }

  OpenResult Open(const std::string& name, OpenMode mode) override;
  OpenResult Create(const std::string& name) override;
  IoResult Read(FileHandle file, void* buffer, uint32_t count) override;
  IoResult Write(FileHandle file, const void* buffer, uint32_t count) override;
  IoResult Seek(FileHandle file, uint32_t offset) override;
  IoResult Close(FileHandle file) override;
  IoResult Delete(const std::string& name) override;
  bool IsSameFile(const std::string& name, FileHandle file) override;

  void Teletype(std::string_view cp437, OutputStream stream) override;
  CursorPos GetCursor() override { return screen_.cursor(); }
  void SetCursor(CursorPos pos) override { screen_.SetCursor(pos); }
  uint8_t ReadCell() override { return screen_.ReadCell(); }
  void WriteCell(uint8_t character, uint8_t attribute) override {
    screen_.WriteCell(character, attribute);
  }

  void EnterFullScreen(uint16_t rows, uint16_t columns) override;
  void LeaveFullScreen() override { fullScreen = false; }

  std::optional<uint8_t> ReadInputByte() override;
  std::optional<KeyWord> WaitKey() override;
  uint8_t ShiftState() override;
  void SetShiftState(uint8_t state) override { shiftState = state; }
  void Beep() override { ++beeps; }
  void Restore() override { ++restores; }

 private:
  struct OpenFile {
    std::string name;
    OpenMode mode;
    uint32_t position = 0;
  };
  std::string Resolve(const std::string& name) const;
  size_t DiskUsed() const;

  std::map<FileHandle, OpenFile> handles_;
  FileHandle nextHandle_ = 5;
  TextScreen screen_{kRows, kColumns};
};

}  // namespace mojikit
