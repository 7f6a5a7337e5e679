// Element files of any number of sets, made from the shipped feed: set k is the feed's
// set k % 57; from the second round on its name gains " #<round>" and both lines a
// catalog number of their own (90000 + k % 10000), with the checksums made good. For
// the tests and benchmarks of a full satellite table. And two-line sets rewritten in
// the keyword format.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace zeq::test {

// The checksum digit of an element line: its digits, and 1 for every minus sign, in
// columns 1 to 68, modulo 10.
inline char ElementChecksumDigit(const std::string& line) {
  int sum = 0;
  for (size_t i = 0; i < 68 && i < line.size(); ++i) {
    if (line[i] >= '0' && line[i] <= '9') sum += line[i] - '0';
    if (line[i] == '-') ++sum;
  }
  return static_cast<char>('0' + sum % 10);
}

inline std::string ManyElementSets(const std::string& feed, int count) {
  std::vector<std::string> names, lines1, lines2;
  std::istringstream in(feed);
  for (std::string name, l1, l2; std::getline(in, name) && std::getline(in, l1) && std::getline(in, l2);) {
    name.erase(name.find_last_not_of(' ') + 1);
    names.push_back(name);
    lines1.push_back(l1);
    lines2.push_back(l2);
  }
  const int sets = static_cast<int>(names.size());
  std::string out;
  for (int k = 0; k < count && sets > 0; ++k) {
    const int base = k % sets, round = k / sets;
    std::string name = names[base], l1 = lines1[base], l2 = lines2[base];
    if (round > 0) {
      name += " #" + std::to_string(round);
      const std::string catalog = std::to_string(90000 + k % 10000);
      l1.replace(2, 5, catalog);
      l2.replace(2, 5, catalog);
      l1[68] = ElementChecksumDigit(l1);
      l2[68] = ElementChecksumDigit(l2);
    }
    out += name + "\n" + l1 + "\n" + l2 + "\n";
  }
  return out;
}

// Two-line sets written in the keyword format, each field copied from its columns
// (a name there is one word: its blanks become '-').
inline std::string KeywordFile(const std::string& twoLine) {
  std::istringstream in(twoLine);
  std::string name, l1, l2, out;
  while (std::getline(in, name) && std::getline(in, l1) && std::getline(in, l2)) {
    name.erase(name.find_last_not_of(' ') + 1);
    std::replace(name.begin(), name.end(), ' ', '-');
    out += "Satellite: " + name + "\n";
    out += "Catalog number: " + l1.substr(2, 5) + "\n";
    out += "Epoch time: " + l1.substr(18, 14) + "\n";
    out += "Element set: " + l1.substr(64, 4) + "\n";
    out += "Inclination: " + l2.substr(8, 8) + " deg\n";
    out += "RA of node: " + l2.substr(17, 8) + " deg\n";
    out += "Eccentricity: 0." + l2.substr(26, 7) + "\n";
    out += "Arg of perigee: " + l2.substr(34, 8) + " deg\n";
    out += "Mean anomaly: " + l2.substr(43, 8) + " deg\n";
    out += "Mean motion: " + l2.substr(52, 11) + " rev/day\n";
    out += "Decay rate: " + l1.substr(33, 10) + " rev/day^2\n";
    out += "Epoch rev: " + l2.substr(63, 5) + "\n\n";
  }
  return out;
}

}  // namespace zeq::test
