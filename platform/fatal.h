// A fatal error: the one line the program prints before it ends with status 255.
// Thrown anywhere in the library and caught by RunProgram, so tests can assert on it.
#pragma once

#include <stdexcept>
#include <string>

namespace zeq {

class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& message, int status = 255)
      : std::runtime_error(message), status_(status) {}
  int Status() const { return status_; }

 private:
  int status_;
};

// The message of a console output that failed (standard output full or closed).
constexpr const char* kConsoleWriteFailed = " Cant write standard output\n";

// Formats the message printf-style and throws FatalError.
[[noreturn]] void Fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zeq
