#include "platform/directory_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

namespace zeq {

DirectoryLock::DirectoryLock(std::string path, double waitSeconds) : path_(std::move(path)) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
  for (;;) {
    const int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return;
    struct flock whole{};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (fcntl(fd, F_SETLK, &whole) == 0) {
      // The holder before may have removed the file between our open and our lock: the
      // lock then sits on a file without a name, and the next process makes a new one.
      struct stat locked{}, named{};
      if (fstat(fd, &locked) == 0 && stat(path_.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
          locked.st_ino == named.st_ino) {
        fd_ = fd;
        outcome_ = Outcome::Held;
        listed_.emplace(path_);
        return;
      }
      close(fd);
      continue;
    }
    const int error = errno;
    close(fd);
    if (error != EACCES && error != EAGAIN) return;
    if (std::chrono::steady_clock::now() >= deadline) {
      outcome_ = Outcome::Busy;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

DirectoryLock::~DirectoryLock() {
  if (fd_ < 0) return;
  // Removed while still locked, so that a process waiting on this file finds it gone.
  unlink(path_.c_str());
  listed_.reset();
  close(fd_);
}

}  // namespace zeq
