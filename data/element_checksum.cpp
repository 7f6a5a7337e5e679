/*
 * Adds up an element line's characters and keeps the last digit: "1 25544U -.5" sums to 27, giving
 * 7.
 */
#include "data/element_checksum.h"

namespace zeq {

int ElementLineChecksum(const char* line) {
  int sum = 0;
  for (int i = 0; i < kElementLineBody && line[i] != '\0'; ++i) {
    const char c = line[i];
    if (c >= '0' && c <= '9') sum += c - '0';
    else if (c == '-') sum += 1;
  }
  return sum % 10;
}

}  // namespace zeq
