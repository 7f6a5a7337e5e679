// A lock that one process at a time holds on a directory: a lock file in it, locked for
// writing (fcntl), which the holder removes as it lets go. A process that ends in any
// way lets go of the lock; the file itself stays only after kill -9, and does not
// hinder the next holder.
#pragma once

#include <optional>
#include <string>

#include "platform/ending_signals.h"

namespace zeq {

class DirectoryLock {
 public:
  enum class Outcome {
    Held,        // this process holds it
    Busy,        // another process held it for the whole wait
    Unavailable  // no lock file can be made (a directory that cannot be written) or
                 // locked (a file system without locks): nothing to hold
  };
  // Takes the lock of the file at `path`, trying again for up to `waitSeconds` while
  // another process holds it.
  DirectoryLock(std::string path, double waitSeconds);
  // Removes the lock file and lets go of the lock.
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  Outcome Result() const { return outcome_; }

 private:
  std::string path_;
  int fd_ = -1;
  Outcome outcome_ = Outcome::Unavailable;
  std::optional<RemovedOnSignal> listed_;
};

}  // namespace zeq
