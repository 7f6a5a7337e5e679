#include <gtest/gtest.h>

#include <sstream>

#include "data/element_checksum.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

TEST(ElementLineChecksum, EveryRealLineCarriesItsOwnDigit) {
  std::istringstream in(test::AmateurElements());
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    if (line.size() < 69 || (line[0] != '1' && line[0] != '2')) continue;
    EXPECT_EQ(ElementLineChecksum(line.c_str()), line[68] - '0') << line;
    ++lines;
  }
  EXPECT_EQ(lines, 2 * 57);
}

TEST(ElementLineChecksum, CountingRule) {
  EXPECT_EQ(ElementLineChecksum("123"), 6);
  EXPECT_EQ(ElementLineChecksum("-- + . A"), 2);  // "-" is 1, "+" and the rest 0
  // Only the first 68 characters count.
  EXPECT_EQ(ElementLineChecksum((std::string(67, ' ') + "45").c_str()), 4);
  // Every other byte, the neighbours of the digits ('/' and ':') and bytes above 127
  // included, counts as 0.
  for (int c = 1; c < 256; ++c) {
    const int weight = c >= '0' && c <= '9' ? c - '0' : c == '-' ? 1 : 0;
    const std::string line(7, static_cast<char>(c));
    EXPECT_EQ(ElementLineChecksum(line.c_str()), 7 * weight % 10) << c;
  }
}

}  // namespace
}  // namespace zeq
