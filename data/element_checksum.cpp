#include "data/element_checksum.h"

#include <cstring>

namespace zeq {

int ElementLineChecksum(const char* line) {
  // What each column adds: its value for a digit, 1 for a minus sign, 0 otherwise. The
  // length first, then a sum without a table or a branch, which the compiler does
  // sixteen columns at a time.
  const size_t n = strnlen(line, kElementLineBody);
  unsigned sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    const auto digit = static_cast<unsigned char>(c - '0');
    sum += (digit <= 9 ? digit : 0u) + (c == '-' ? 1u : 0u);
  }
  return static_cast<int>(sum % 10);
}

}  // namespace zeq
