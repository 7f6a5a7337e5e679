// ZEQ_DATA: the data directory's name, as the variable gives it, taken relative to the
// run's own directory (which holds the data set as zeq/, a file and an empty folder),
// then the table and a propagation from what loaded there. Names that could leave the
// run's directory (absolute, or with "..") are passed over.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using zeq::fuzz::Require;
  const std::string value(reinterpret_cast<const char*>(data), size);
  const std::string named = value.substr(0, value.find('\0'));  // what an environment variable can hold
  if (!named.empty() && (named[0] == '/' || named[0] == '~' || named.find("..") != std::string::npos)) return 0;
  zeq::fuzz::Run run;
  zeq::State& z = run.Prepare();
  std::string root = z.Dirs.DataDir.substr(0, z.Dirs.DataDir.size() - 1);
  root = root.substr(0, root.rfind('/'));
  // Back to the fuzzer's own directory afterwards: it reads its seeds by relative names.
  struct Back {
    int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ~Back() {
      if (fd < 0) return;
      (void)!fchdir(fd);
      close(fd);
    }
  } back;
  if (back.fd < 0 || chdir(root.c_str()) != 0) return 0;
  run.Work("../a-file", "zeq.ini\n");
  mkdir("empty", 0755);
  z.DataVariable = named.c_str();
  const int status = run.Program({"a"});
  if (!named.empty()) Require(status == 0 || status == 255, "an unusable data directory gives another status");
  if (status == 0) {
    Require(!z.Dirs.DataDir.empty() && z.Dirs.DataDir.back() == '/', "data directory without its slash");
    run.Propagate(z);
  }
  return 0;
}
