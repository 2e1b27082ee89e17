// How both commands keep files safe while they write them: an output judged by
// its directory entry, the write lock, temporaries that no ending signal leaves
// behind and whose names fit, whole writes, the backup before an in-place
// change.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <cstddef>
#include <string>

namespace mojikit {

// What an output's directory entry is, a symbolic link followed.
enum class OutputEntry {
  Missing,     // made new
  Regular,     // replaced (mojikit asks first)
  CharDevice,  // written through, never replaced
  Folder,      // the rest are refused, without waiting for anything
  Fifo,
  Socket,
  Other,
};
OutputEntry JudgeOutput(const std::string& path);
// "a folder", "a FIFO", ...: for the message that refuses it.
const char* DescribeEntry(OutputEntry entry);

// The file a path ends at once its symbolic links are followed (the path
// itself when it is no link), so that a replacement keeps the link.
std::string FollowLinks(const std::string& path);

// Takes the lock that every writer of a font holds while it writes (flock).
// False when another run holds it; a file system without locks goes without.
bool LockForWriting(int fd);

// Opens a standard descriptor that came closed on /dev/null, so that no file
// written is opened in its place, and ignores SIGXFSZ, so that a file grown
// past the size limit gives a write error instead of ending the process.
void PrepareStandardDescriptors();

// Every signal whose default action ends the process and which can be caught.
void AddEndingSignals(sigset_t& set);

// Holds the ending signals for as long as it lives: what is made while it
// lives is noted or removed before one of them can end the run.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

// A hidden name beside `target` for a temporary of this process: its name,
// shortened as far as needed to fit the folder's limit, never the target's.
std::string TemporaryNameBeside(const std::string& target, int attempt);

// Whether the last name of `path` fits its folder's limit (else ENAMETOOLONG).
bool NameFits(const std::string& path);

// Creates a new temporary file beside `target` (O_EXCL), its name in
// `temporary`; -1 with errno set when none can be made.
int CreateTemporaryBeside(const std::string& target, mode_t mode, std::string& temporary);

// Writes every byte, carrying on after a partial write or a signal; false with
// errno set (ENOSPC for a write that stored nothing).
bool WriteAll(int fd, const void* bytes, size_t count);
bool WriteAllAt(int fd, const void* bytes, size_t count, off_t offset);

// The backup suffix as GNU tools take it from the environment:
// SIMPLE_BACKUP_SUFFIX, or "~"; empty, for no backup, when VERSION_CONTROL is
// "none" or "off". Either may be null (not set).
std::string BackupSuffixFrom(const char* simpleBackupSuffix, const char* versionControl);

// Copies the open file `fd` whole to `copyName` through a temporary beside it,
// renamed into place with the ending signals held: the copy is whole or not
// there. 0, or the errno of the failure.
int CopyWholeFile(int fd, const std::string& copyName);

// Temporaries that an ending signal removes: noted when made, forgotten when
// renamed into place or removed. The table is the one piece of process-wide
// state, for a handler that may run at any moment.
int CreateNotedTemporary(const std::string& name, mode_t mode);
bool MakeNotedFolder(const std::string& name);
bool RenameNoted(const std::string& name, const std::string& to);
void ForgetNoted(const std::string& name);
// Installs the handler that removes them on every ending signal the process
// was not started ignoring.
void RemoveNotedOnEndingSignals();

}  // namespace mojikit
