/*
 * Keeps a run's files, handles, keys and screen in memory, so tests can set them up beforehand and
 * inspect them afterwards. Names go through `links` first, then a handle ties the resolved name to
 * a mode and a position, and reads and writes work on the byte vector in `files`. The file
 * services that can be made to fail pass through one counter, which logs the call and hands back
 * the fault due at that number. Input is taken from the front of scripted queues, and output goes
 * both to text logs and to the emulated screen.
 */
#include "tests/fake_platform.h"

#include <algorithm>
#include <cstring>

namespace mojikit {

std::string FakePlatform::Resolve(const std::string& name) const {
  const auto link = links.find(name);
  return link == links.end() ? name : link->second;
}

std::string FakePlatform::NameOf(FileHandle file) const {
  const auto it = handles_.find(file);
  return it == handles_.end() ? std::string() : it->second.name;
}

// The call is logged before the comparison, so the log's size is its own number, counted from 1.
// For services other than reads and writes only an Error fault is returned, which lets those
// callers fail on whatever comes back without looking at its kind.
std::optional<InjectedFault> FakePlatform::CountCall(FileService service, const std::string& name) {
  fileCalls.push_back({service, name});
  if (!fault || fault->call != fileCalls.size()) return std::nullopt;
  const bool movesBytes = service == FileService::Read || service == FileService::Write;
  if (fault->kind != InjectedFault::Kind::Error && !movesBytes) return std::nullopt;
  return fault;
}

size_t FakePlatform::DiskUsed() const {
  size_t used = 0;
  for (const auto& [name, bytes] : files) used += bytes.size();
  return used;
}

IoHandle FakePlatform::Open(const std::string& name, OpenMode mode) {
  const std::string real = Resolve(name);
  if (const auto f = CountCall(FileService::Open, real)) return IoFailed(f->error);
  if (directories.count(real) || specials.count(real)) return IoFailed(kDosAccessDenied);
  if (mode != OpenMode::Read && readOnly.count(real)) return IoFailed(kDosAccessDenied);
  if (!files.count(real)) return IoFailed(kDosFileNotFound);
  handles_[nextHandle_] = {real, mode, 0};
  // Numbers only go up and are not reused after a close, so a stale handle is reported as invalid
  // instead of reaching a newer file.
  return IoHandle::Opened(nextHandle_++);
}

IoHandle FakePlatform::Create(const std::string& name) {
  const std::string real = Resolve(name);
  if (const auto f = CountCall(FileService::Create, real)) return IoFailed(f->error);
  if (directories.count(real) || specials.count(real) || readOnly.count(real)) {
    return IoFailed(kDosAccessDenied);
  }
  // Indexing adds the file if it is absent, and clearing empties one that already exists.
  files[real].clear();
  handles_[nextHandle_] = {real, OpenMode::Write, 0};
  return IoHandle::Opened(nextHandle_++);
}

IoCount FakePlatform::Read(FileHandle file, void* buffer, uint32_t count) {
  const auto f = CountCall(FileService::Read, NameOf(file));
  if (f && f->kind == InjectedFault::Kind::Error) return IoFailed(f->error);
  if (f && f->kind == InjectedFault::Kind::NoBytes) return IoCount::Done(0);
  // Only the two half kinds get this far. The division rounds down: 5 bytes asked for become 2.
  if (f) count /= 2;
  const auto it = handles_.find(file);
  if (it == handles_.end() || it->second.mode == OpenMode::Write) {
    return IoFailed(it == handles_.end() ? kDosInvalidHandle : kDosAccessDenied);
  }
  const std::vector<uint8_t>& bytes = files[it->second.name];
  const uint64_t position = it->second.position;
  // A seek may have gone past the end, where the plain subtraction would wrap round to a huge
  // unsigned number.
  const uint64_t available = position < bytes.size() ? bytes.size() - position : 0;
  const auto n = static_cast<uint32_t>(std::min<uint64_t>(count, available));
  if (n > 0) std::memcpy(buffer, bytes.data() + position, n);
  it->second.position += n;
  // By now the buffer is filled and the position moved, so the caller gets an error although half
  // the bytes went through.
  if (f && f->kind == InjectedFault::Kind::HalfThenError) return IoFailed(f->error);
  return IoCount::Done(n);
}

IoCount FakePlatform::Write(FileHandle file, const void* buffer, uint32_t count) {
  const auto f = CountCall(FileService::Write, NameOf(file));
  if (f && f->kind == InjectedFault::Kind::Error) return IoFailed(f->error);
  if (f && f->kind == InjectedFault::Kind::NoBytes) return IoCount::Done(0);
  if (f) count /= 2;
  const auto it = handles_.find(file);
  if (it == handles_.end() || it->second.mode == OpenMode::Read) {
    return IoFailed(it == handles_.end() ? kDosInvalidHandle : kDosAccessDenied);
  }
  std::vector<uint8_t>& bytes = files[it->second.name];
  const uint64_t position = it->second.position;
  uint32_t n = count;
  if (diskCapacity) {
    // Only bytes beyond the present end need room; overwriting is free. With a 10-byte file,
    // position 8 and count 6, growth is 4. If 1 byte is free, 3 bytes don't fit, so n becomes 3
    // and the file ends at 11. Far past the end, the missing room can exceed count itself, hence
    // the clamp to 0.
    const size_t growth = position + count > bytes.size() ? position + count - bytes.size() : 0;
    const size_t room = *diskCapacity > DiskUsed() ? *diskCapacity - DiskUsed() : 0;
    if (growth > room)
      n = growth - room >= count ? 0 : static_cast<uint32_t>(count - (growth - room));
    if (n == 0) return IoFailed(kDosDiskFull);
  }
  // If the position lies past the end, the gap is filled with zeros.
  if (bytes.size() < position + n) bytes.resize(position + n);
  std::memcpy(bytes.data() + position, buffer, n);
  it->second.position += n;
  if (f && f->kind == InjectedFault::Kind::HalfThenError) return IoFailed(f->error);
  return IoCount::Done(n);
}

IoStatus FakePlatform::Seek(FileHandle file, uint64_t offset) {
  // Recorded ahead of the fault and handle checks, so failed seeks appear here too.
  seekOffsets.push_back(offset);
  if (const auto f = CountCall(FileService::Seek, NameOf(file))) return IoFailed(f->error);
  const auto it = handles_.find(file);
  if (it == handles_.end()) return IoFailed(kDosInvalidHandle);
  it->second.position = offset;
  return IoStatus{};
}

// Counts as two calls, or one if the seek fails and the read is not tried. The position is put
// back on failure as well. The iterator stays good because neither Seek nor Read adds or removes
// handles.
IoCount FakePlatform::ReadAt(FileHandle file, uint64_t offset, void* buffer, uint32_t count) {
  const auto it = handles_.find(file);
  const uint64_t kept = it == handles_.end() ? 0 : it->second.position;
  const IoStatus at = Seek(file, offset);
  const IoCount r = at.ok ? Read(file, buffer, count) : IoCount(IoFailed(at.error));
  if (it != handles_.end()) it->second.position = kept;
  return r;
}

IoCount FakePlatform::WriteAt(FileHandle file, uint64_t offset, const void* buffer,
                              uint32_t count) {
  const auto it = handles_.find(file);
  const uint64_t kept = it == handles_.end() ? 0 : it->second.position;
  const IoStatus at = Seek(file, offset);
  const IoCount r = at.ok ? Write(file, buffer, count) : IoCount(IoFailed(at.error));
  if (it != handles_.end()) it->second.position = kept;
  return r;
}

IoStatus FakePlatform::Close(FileHandle file) {
  // An injected failure returns before the erase, so the handle still counts as open.
  if (const auto f = CountCall(FileService::Close, NameOf(file))) return IoFailed(f->error);
  if (handles_.erase(file) == 0) return IoFailed(kDosInvalidHandle);
  return IoStatus{};
}

IoStatus FakePlatform::Delete(const std::string& name) {
  if (const auto f = CountCall(FileService::Delete, Resolve(name))) {
    return IoFailed(f->error);
  }
  if (files.erase(Resolve(name)) == 0) return IoFailed(kDosFileNotFound);
  return IoStatus{};
}

// Not logged, so no fault can hit it. Links are resolved, so a link matches a handle opened on its
// target.
bool FakePlatform::IsSameFile(const std::string& name, FileHandle file) {
  const auto it = handles_.find(file);
  const std::string real = Resolve(name);
  return it != handles_.end() && files.count(real) && it->second.name == real;
}

IoStatus FakePlatform::CopyFile(FileHandle file, const std::string& copyName) {
  const std::string real = Resolve(copyName);
  if (const auto f = CountCall(FileService::Copy, real)) return IoFailed(f->error);
  const auto it = handles_.find(file);
  if (it == handles_.end()) return IoFailed(kDosInvalidHandle);
  if (directories.count(real)) return IoFailed(kDosAccessDenied);
  const std::vector<uint8_t> bytes = files[it->second.name];
  const size_t replaced = files.count(real) ? files[real].size() : 0;
  // The bytes being replaced are given back first: with 80 used, 20 replaced and 30 copied, the
  // total checked is 90.
  if (diskCapacity && DiskUsed() - replaced + bytes.size() > *diskCapacity) {
    return IoFailed(kDosDiskFull);
  }
  files[real] = bytes;
  return IoStatus{};
}

FileKind FakePlatform::KindOf(const std::string& name) {
  const std::string real = Resolve(name);
  if (directories.count(real)) return FileKind::Directory;
  if (const auto s = specials.find(real); s != specials.end()) return s->second;
  return files.count(real) ? FileKind::Regular : FileKind::Missing;
}

void FakePlatform::Teletype(std::string_view cp437, OutputStream stream) {
  (stream == OutputStream::Normal ? normalText : errorText) += cp437;
  for (const char c : cp437) {
    if (screen_.Put(static_cast<uint8_t>(c))) ++beeps;
  }
}

std::string FakePlatform::ScreenRow(uint16_t row) const {
  std::string text;
  for (uint16_t c = 0; c < screen_.columns(); ++c) text += static_cast<char>(CharAt(row, c));
  return text;
}

// The new screen discards whatever was shown before.
void FakePlatform::EnterFullScreen(uint16_t rows, uint16_t columns) {
  screen_ = TextScreen(rows, columns);
  fullScreen = true;
  ++fullScreenEntries;
}

uint8_t FakePlatform::ShiftState() {
  if (!shiftScript.empty()) {
    // Stored, not just returned, so the last scripted state holds once the script runs out.
    shiftState = shiftScript.front();
    shiftScript.pop_front();
  }
  return shiftState;
}

std::optional<uint8_t> FakePlatform::ReadInputByte() {
  if (inputBytes.empty()) return std::nullopt;
  const uint8_t b = inputBytes.front();
  inputBytes.pop_front();
  return b;
}

std::optional<TerminalInput> FakePlatform::WaitInput() {
  if (keyPresses.empty()) return std::nullopt;
  const KeyWord k = keyPresses.front();
  keyPresses.pop_front();
  // A marker key whose queue is empty falls through and is delivered as an ordinary key word.
  if (k == kTypedText && !typedText.empty()) {
    const char32_t c = typedText.front();
    typedText.erase(0, 1);
    return TerminalInput{0, std::nullopt, c};
  }
  if (k != kMouseEvent || mouseEvents.empty()) return TerminalInput{k, std::nullopt};
  const MouseEvent event = mouseEvents.front();
  mouseEvents.pop_front();
  return TerminalInput{0, event};
}

}  // namespace mojikit
