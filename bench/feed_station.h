// The source tree's files that the benchmarks read, and the sample's feed station made
// from them under /tmp.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zeq::bench {

// A file of the source tree, whole ("" when it cannot be read).
inline std::string SourceFile(const std::string& relative) {
  std::ifstream in(std::string(ZEQ_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The feed station's settings: its first eleven lines, then line 12 naming SGP4, or no
// twelfth line (the default Keplerian model).
inline std::string FeedSettings(bool sgp4) {
  std::istringstream in(SourceFile("sample/feed/zeq.ini"));
  std::string out, line;
  for (int n = 0; n < 11 && std::getline(in, line); ++n) out += line + "\n";
  return sgp4 ? out + "sgp4\n" : out;
}

// The feed station of the sample (its settings, under SGP4 as shipped or under the
// default model, its home station and mode.dat) with `elements` as nasa.dat, under
// /tmp: zeq/ the data, work/ the working directory and an empty input.txt for a run's
// standard input. Removed at the end.
struct FeedStation {
  std::string root;
  explicit FeedStation(const std::string& elements, bool sgp4 = true) {
    char pattern[] = "/tmp/zeq-bench-XXXXXX";
    root = mkdtemp(pattern);
    std::filesystem::create_directory(root + "/zeq");
    std::filesystem::create_directory(root + "/work");
    Write("zeq/zeq.ini", FeedSettings(sgp4));
    for (const char* file : {"myqth.dat", "mode.dat"})
      Write(std::string("zeq/") + file, SourceFile(std::string("sample/feed/") + file));
    Write("zeq/nasa.dat", elements);
    Write("input.txt", "");
  }
  ~FeedStation() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  FeedStation(const FeedStation&) = delete;
  FeedStation& operator=(const FeedStation&) = delete;
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(root + "/" + name, std::ios::binary) << text;
  }
};

}  // namespace zeq::bench
