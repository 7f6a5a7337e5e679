// Names and modes compare without regard to case as the C library does in the C locale,
// the one the program runs in: the own folding must agree with tolower on every byte.
#include <gtest/gtest.h>

#include <cctype>

#include "platform/text.h"

namespace zeq {
namespace {

TEST(AsciiLower, AgreesWithTheCLocaleOnEveryByte) {
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(static_cast<unsigned char>(AsciiLower(static_cast<char>(c))), std::tolower(c)) << c;
}

TEST(PrefixEqualNoCase, ComparesTheFirstCharactersBlindToCase) {
  EXPECT_TRUE(PrefixEqualNoCase("AO-13 extra", "ao-13", 5));
  EXPECT_TRUE(PrefixEqualNoCase("Bo", "BO", 2));
  EXPECT_FALSE(PrefixEqualNoCase("AO-1", "ao-13", 5));  // the text is shorter
  EXPECT_FALSE(PrefixEqualNoCase("AO@13", "ao`13", 5));  // '@' and '`' differ by the case bit
}

}  // namespace
}  // namespace zeq
