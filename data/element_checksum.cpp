#include "data/element_checksum.h"

#include <array>
#include <cstddef>

namespace zeq {

namespace {

// What each character adds: its value for a digit, 1 for a minus sign, 0 otherwise.
constexpr std::array<unsigned char, 256> kWeights = [] {
  std::array<unsigned char, 256> w{};
  for (int c = '0'; c <= '9'; ++c) w[static_cast<size_t>(c)] = static_cast<unsigned char>(c - '0');
  w['-'] = 1;
  return w;
}();

}  // namespace

int ElementLineChecksum(const char* line) {
  int sum = 0;
  for (int i = 0; i < kElementLineBody && line[i] != '\0'; ++i) sum += kWeights[static_cast<unsigned char>(line[i])];
  return sum % 10;
}

}  // namespace zeq
