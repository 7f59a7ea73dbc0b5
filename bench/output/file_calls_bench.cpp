// The file system's own cost of writing a small file, without anything drawn or encoded: the
// bare system calls of the careful writer beside those of a writer that opens the file with
// O_TRUNC and writes it in place (as zint does: open, fstat, write, close). A new name each
// time ("new") and the same name again ("again"), in a RAM-backed folder, 126 bytes a file (a
// small PNG). What the careful writer pays beside the in-place writer is what its guarantees
// cost: a replacement made beside the old file and renamed onto it (which frees the old file
// in the rename), the old file's attributes looked at and kept.
//
//   file_calls_bench [--folder DIR] [Google Benchmark flags]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path folder = "/dev/shm";
constexpr int kFiles = 1000;
const std::vector<std::uint8_t> kBytes(126, 7);

// The kernel's listxattrat, which the C library may not name yet (Linux 6.13, x86-64 and arm64).
#if defined(SYS_listxattrat)
constexpr long kListAttributesAt = SYS_listxattrat;
#else
constexpr long kListAttributesAt = 465;
#endif

std::string nameOf(int i) { return "halvorin-calls-" + std::to_string(i) + ".png"; }

// What each writer does for one file `name` in `folder` (open as `dir` where a writer needs it).
void inPlace(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  struct stat status {};
  ::fstat(fd, &status);
  benchmark::DoNotOptimize(::write(fd, kBytes.data(), kBytes.size()));
  ::close(fd);
}

// A new file: written with no name, named when complete.
void unnamed(const std::string& path) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  benchmark::DoNotOptimize(::write(fd, kBytes.data(), kBytes.size()));
  ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH);
  ::close(fd);
}

// A replacement: the folder, the old file's status, a temporary beside it, the new file's
// status, the old file's and the new file's attributes, the bytes, the close, the rename.
void replacement(const std::string& name) {
  const int dir = ::open((folder.string() + "/.").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  struct stat old {
  }, ours{};
  ::fstatat(dir, name.c_str(), &old, AT_SYMLINK_NOFOLLOW);
  const int fd =
      ::openat(dir, ".hvcalls0000", O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0644);
  ::fstat(fd, &ours);
  ::syscall(kListAttributesAt, dir, name.c_str(), AT_SYMLINK_NOFOLLOW, nullptr, 0);
  ::flistxattr(fd, nullptr, 0);
  benchmark::DoNotOptimize(::write(fd, kBytes.data(), kBytes.size()));
  ::close(fd);
  ::renameat(dir, ".hvcalls0000", dir, name.c_str());
  ::close(dir);
}

// The least a replacement can be: a temporary, the bytes, the close, the rename.
void bareReplacement(const std::string& name) {
  const int dir = ::open((folder.string() + "/.").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  const int fd =
      ::openat(dir, ".hvcalls0000", O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0644);
  benchmark::DoNotOptimize(::write(fd, kBytes.data(), kBytes.size()));
  ::close(fd);
  ::renameat(dir, ".hvcalls0000", dir, name.c_str());
  ::close(dir);
}

enum Writer { kInPlace, kUnnamed, kReplacement, kBareReplacement };

void Calls(benchmark::State& state) {
  const auto writer = static_cast<Writer>(state.range(0));
  const bool again = state.range(1) != 0;
  std::vector<std::string> paths, names;
  for (int i = 0; i < (again ? 1 : kFiles); ++i) {
    names.push_back(nameOf(i));
    paths.push_back((folder / names.back()).string());
  }
  if (again) inPlace(paths[0]);
  std::size_t next = 0;
  for (auto _ : state) {
    const std::size_t i = again ? 0 : next++;
    switch (writer) {
      case kInPlace:
        inPlace(paths[i]);
        break;
      case kUnnamed:
        unnamed(paths[i]);
        break;
      case kReplacement:
        replacement(names[i]);
        break;
      case kBareReplacement:
        bareReplacement(names[i]);
        break;
    }
  }
  for (const std::string& path : paths) std::remove(path.c_str());
  static const char* const kNames[] = {"in place (O_TRUNC)", "no name, then named", "replacement",
                                       "bare replacement"};
  state.SetLabel(std::string(kNames[writer]) + (again ? ", same file again" : ", new files"));
}
BENCHMARK(Calls)
    ->Args({kInPlace, 0})
    ->Args({kUnnamed, 0})
    ->Args({kInPlace, 1})
    ->Args({kReplacement, 1})
    ->Args({kBareReplacement, 1})
    ->Iterations(kFiles)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// New files from several threads at once into the one folder, the unnamed way, as a batch on
// every core writes them: every new name in a folder is made under that folder's lock, so the
// files per second stop growing with the threads where the lock is what they wait for. The rate
// is of all threads together (real time); 20,000 files take 20,000 over it.
void NewFilesFromThreads(benchmark::State& state) {
  std::vector<std::string> paths;
  for (int i = 0; i < kFiles; ++i) {
    paths.push_back(
        (folder / ("halvorin-threads-" + std::to_string(state.thread_index()) + "-" + nameOf(i)))
            .string());
  }
  std::size_t next = 0;
  for (auto _ : state) unnamed(paths[next++]);
  for (const std::string& path : paths) std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("files from " + std::to_string(state.threads()) + " threads");
}
BENCHMARK(NewFilesFromThreads)
    ->Iterations(kFiles)
    ->ThreadRange(1, 16)
    ->Threads(15)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--folder") == 0 && i + 1 < argc) {
      folder = argv[++i];
      continue;
    }
    args.push_back(argv[i]);
  }
  if (!fs::is_directory(folder)) folder = fs::temp_directory_path();
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
