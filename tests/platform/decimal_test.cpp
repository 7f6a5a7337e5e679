// ReadDecimal reads the common numbers itself and leaves the rest to strtod; either way
// the double must be strtod's, bit for bit, or element sets and settings would move.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "platform/text.h"

namespace zeq {
namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ReadDecimal, GivesStrtodsDouble) {
  std::mt19937 random(17);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  long differing = 0, compared = 0;
  auto check = [&](const std::string& text) {
    double v = 0;
    ASSERT_TRUE(ReadDecimal(text.c_str(), &v)) << text;
    ++compared;
    if (!SameBits(v, std::strtod(text.c_str(), nullptr)) && ++differing < 5) ADD_FAILURE() << text;
  };
  // Signs, leading zeros, 1 to 24 digits with the point anywhere (or none), exponents
  // in and beyond the exact range, digit counts around the 2^53 limit.
  for (int i = 0; i < 300000; ++i) {
    std::string text = pick(0, 2) == 0 ? "-" : (pick(0, 5) == 0 ? "+" : "");
    const int zeros = pick(0, 3) == 0 ? pick(1, 6) : 0;
    text += std::string(zeros, '0');
    const int count = pick(1, 24);
    const int point = pick(-1, count);
    for (int d = 0; d < count; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + pick(d == 0 && zeros == 0 ? 1 : 0, 9));
    }
    if (point == count) text += '.';
    if (pick(0, 3) == 0) text += (pick(0, 1) ? "e" : "E") + std::string(pick(0, 1) ? "-" : "") + std::to_string(pick(0, 40));
    check(text);
  }
  for (const char* text : {"0", "-0", "0.0", "-0.000", ".5", "5.", "9007199254740991", "9007199254740993",
                           "900719925474099.3", "1e22", "1e23", "123456789e-22", "1.7976931348623157e308"})
    check(text);
  // Every field of the shipped element file.
  std::ifstream in(std::string(ZEQ_SOURCE_DIR) + "/tests/data/amateur.tle");
  std::string line;
  while (std::getline(in, line)) {
    for (size_t p = 0; p < line.size();) {
      const size_t q = line.find(' ', p);
      const std::string word = line.substr(p, q == std::string::npos ? std::string::npos : q - p);
      char* stop = nullptr;
      std::strtod(word.c_str(), &stop);
      if (!word.empty() && *stop == '\0' && word.find_first_of("xXnNiIpP") == std::string::npos) check(word);
      if (q == std::string::npos) break;
      p = q + 1;
    }
  }
  EXPECT_EQ(differing, 0) << compared << " compared";
}

}  // namespace
}  // namespace zeq
