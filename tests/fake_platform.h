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
#include "platform/terminal/text_screen.h"

namespace mojikit {

// The file services, as the fault hook counts them.
enum class FileService { Open, Create, Read, Write, Seek, Close, Delete, Copy };

// Makes one file-service call of the run misbehave.
struct InjectedFault {
  enum class Kind {
    Error,          // the call fails with `error` and changes nothing
    HalfCount,      // a read or write moves only half the bytes asked for
    NoBytes,        // a read delivers nothing; a write stores nothing (a short write)
    HalfThenError,  // a read or write moves half the bytes, then fails with `error`
  };
  size_t call = 1;  // which call, counted from 1
  Kind kind = Kind::Error;
  uint16_t error = 0;
};

// One file-service call as it was made: the service and the file it was for.
struct FileCall {
  FileService service;
  std::string name;
};

class FakePlatform : public Platform {
 public:
  static constexpr uint16_t kRows = 50;
  static constexpr uint16_t kColumns = 80;

  // Files and folders.
  std::map<std::string, std::vector<uint8_t>> files;
  std::set<std::string> directories;
  std::map<std::string, std::string> links;  // name -> the file it stands for
  std::map<std::string, FileKind> specials;  // FIFOs, sockets and devices, never opened
  std::set<std::string> readOnly;            // files that open only for reading
  std::optional<size_t> diskCapacity;        // total bytes all files may hold

  // Fault injection: every file-service call is logged, and the one that
  // `fault` names misbehaves. The short kinds apply to reads and writes only.
  // A positioned read or write is logged as the seek and the transfer it
  // stands for, so that a fault hits it as it would hit either of them.
  std::optional<InjectedFault> fault;
  std::vector<FileCall> fileCalls;
  std::vector<uint64_t> seekOffsets;  // every offset asked of Seek, in order

  // Keys: bytes of standard input for /M, key presses otherwise.
  std::deque<uint8_t> inputBytes;
  std::deque<KeyWord> keyPresses;
  // A key press of kMouseEvent stands for the next of these.
  static constexpr KeyWord kMouseEvent = 0xFFFF;
  std::deque<MouseEvent> mouseEvents;
  // And a key press of kTypedText for the next of these characters.
  static constexpr KeyWord kTypedText = 0xFFFE;
  std::u32string typedText;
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
  DotView view;            // the last view the editor described
  bool squareView = true;  // F3 not pressed

  const TextScreen& screen() const { return screen_; }
  uint8_t CharAt(uint16_t row, uint16_t column) const { return screen_.At(row, column).character; }
  uint8_t AttributeAt(uint16_t row, uint16_t column) const {
    return screen_.At(row, column).attribute;
  }
  std::string ScreenRow(uint16_t row) const;  // code page 437 bytes
  size_t OpenHandles() const { return handles_.size(); }
  // Moves the file's position, logged as a call of its own: the first half
  // of a positioned read or write.
  IoStatus Seek(FileHandle file, uint64_t offset);

  IoHandle Open(const std::string& name, OpenMode mode) override;
  IoHandle Create(const std::string& name) override;
  IoCount Read(FileHandle file, void* buffer, uint32_t count) override;
  IoCount Write(FileHandle file, const void* buffer, uint32_t count) override;
  IoCount ReadAt(FileHandle file, uint64_t offset, void* buffer, uint32_t count) override;
  IoCount WriteAt(FileHandle file, uint64_t offset, const void* buffer, uint32_t count) override;
  IoStatus Close(FileHandle file) override;
  IoStatus Delete(const std::string& name) override;
  bool IsSameFile(const std::string& name, FileHandle file) override;
  IoStatus CopyFile(FileHandle file, const std::string& copyName) override;
  FileKind KindOf(const std::string& name) override;

  void Teletype(std::string_view cp437, OutputStream stream) override;
  CursorPos GetCursor() override { return screen_.cursor(); }
  void SetCursor(CursorPos pos) override { screen_.SetCursor(pos); }
  uint8_t ReadCell() override { return screen_.ReadCell(); }
  void WriteCell(uint8_t character, uint8_t attribute) override {
    screen_.WriteCell(character, attribute);
  }

  void EnterFullScreen(uint16_t rows, uint16_t columns) override;
  void LeaveFullScreen() override { fullScreen = false; }
  void SetDotView(const DotView& v) override { view = v; }
  bool ShowsDotView() override { return true; }  // so that tests see every view
  bool ShowsSquareView() override { return squareView; }

  std::optional<uint8_t> ReadInputByte() override;
  std::optional<TerminalInput> WaitInput() override;
  bool HasKeyboard() override { return !keyPresses.empty(); }
  uint8_t ShiftState() override;
  void SetShiftState(uint8_t state) override { shiftState = state; }
  void Beep() override { ++beeps; }
  void Restore() override { ++restores; }

 private:
  struct OpenFile {
    std::string name;
    OpenMode mode;
    uint64_t position = 0;
  };
  std::string Resolve(const std::string& name) const;
  std::string NameOf(FileHandle file) const;
  // Logs the call; the fault to apply when it is the one `fault` names.
  std::optional<InjectedFault> CountCall(FileService service, const std::string& name);
  size_t DiskUsed() const;

  std::map<FileHandle, OpenFile> handles_;
  FileHandle nextHandle_ = 5;
  TextScreen screen_{kRows, kColumns};
};

}  // namespace mojikit
