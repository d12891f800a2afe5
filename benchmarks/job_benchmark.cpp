// Cost of a print job by its number of pages: xjprint on jobs of 1, 10, 100 and 1000 pages, each
// page the sample label's page, spooled into a fresh simulated system with the driver package and
// the printer "XJ Label 1" (as the main job sets them up). Each job runs as its own process, so the
// start cost includes the process start, loading the plug-in and opening the store.
//
// The hosts are the ones beside this program, the driver package the build's "package" folder.
//
// Prints the median wall time, the median CPU time and the peak memory of each size, and for both
// times a least-squares line through the medians: its value at 0 pages is the start cost, its
// slope the marginal cost of a page.
//
//   job_benchmark [--repetitions R]      (default 5)
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kPageCounts[] = {1, 10, 100, 1000};
constexpr const char* kPrinter = "XJ Label 1";

struct Run {
  double seconds = 0;
  double cpuSeconds = 0;  // user and system time of the process, which other load barely changes
  long peakKib = 0;       // the process's maximum resident set
};

double Seconds(const timeval& time) { return time.tv_sec + time.tv_usec * 1e-6; }

// Runs a program to its end with XJ_SYSTEM_DIR set; exits the benchmark when it fails.
Run RunProgram(std::vector<std::string> words, const std::string& systemDir) {
  const std::string setting = "XJ_SYSTEM_DIR=" + systemDir;
  std::vector<char*> environment{const_cast<char*>(setting.c_str())};
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::string(*entry).rfind("XJ_", 0) != 0) environment.push_back(*entry);
  }
  environment.push_back(nullptr);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment.data()) != 0) {
    std::cerr << "job_benchmark: cannot start " << words[0] << "\n";
    std::exit(1);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::cerr << "job_benchmark: " << words[0] << " " << words.back() << " failed\n";
    std::exit(1);
  }
  return Run{std::chrono::duration<double>(end - start).count(),
             Seconds(usage.ru_utime) + Seconds(usage.ru_stime), usage.ru_maxrss};
}

// The sample job with its page repeated.
std::string JobOfPages(const nlohmann::json& sample, int pages) {
  nlohmann::json job = sample;
  job["pages"] = nlohmann::json::array();
  for (int i = 0; i < pages; ++i) job["pages"].push_back(sample["pages"][0]);
  return job.dump();
}

template <typename T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Least squares through (pages, seconds): the start cost and the marginal cost of a page.
struct Line {
  double start = 0, marginal = 0;
};

Line Fit(const std::vector<double>& pages, const std::vector<double>& seconds) {
  const double n = static_cast<double>(pages.size());
  double sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    sumX += pages[i];
    sumY += seconds[i];
    sumXX += pages[i] * pages[i];
    sumXY += pages[i] * seconds[i];
  }
  const double marginal = (n * sumXY - sumX * sumY) / (n * sumXX - sumX * sumX);
  return Line{(sumY - marginal * sumX) / n, marginal};
}

}  // namespace

int main(int argc, char** argv) {
  int repetitions = 5;
  if (argc == 3 && std::string(argv[1]) == "--repetitions") repetitions = std::atoi(argv[2]);
  if (repetitions < 1 || (argc != 1 && argc != 3)) {
    std::cerr << "usage: job_benchmark [--repetitions R]\n";
    return 2;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "xjjobbench.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  const std::string work = pattern, system = work + "/system";
  const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::string xjsystem = bin / "xjsystem", xjprint = bin / "xjprint";

  RunProgram({xjsystem, "create"}, system);
  RunProgram({xjsystem, "install-models", "--from", bin.parent_path() / "package", "--version",
              "2.6.0.0", "--date", "12/13/2026"},
             system);
  RunProgram({xjsystem, "add-printer", kPrinter, "--driver", "XJ T400", "--port", "LPT1:"}, system);
  std::ifstream sampleFile(XJ_SAMPLE_JOB);
  const nlohmann::json sample = nlohmann::json::parse(sampleFile);

  std::vector<double> pages, medians, cpuMedians;
  std::printf("%8s %12s %12s %12s\n", "pages", "median ms", "cpu ms", "peak KiB");
  for (const int count : kPageCounts) {
    const std::string job = work + "/job" + std::to_string(count) + ".json";
    std::ofstream(job) << JobOfPages(sample, count);
    RunProgram({xjprint, job}, system);  // warm-up
    std::vector<double> seconds, cpuSeconds;
    std::vector<long> peaks;
    for (int i = 0; i < repetitions; ++i) {
      const Run run = RunProgram({xjprint, job}, system);
      seconds.push_back(run.seconds);
      cpuSeconds.push_back(run.cpuSeconds);
      peaks.push_back(run.peakKib);
    }
    pages.push_back(count);
    medians.push_back(Median(seconds));
    cpuMedians.push_back(Median(cpuSeconds));
    std::printf("%8d %12.2f %12.2f %12ld\n", count, medians.back() * 1e3, cpuMedians.back() * 1e3,
                Median(peaks));
  }

  const Line wall = Fit(pages, medians), cpu = Fit(pages, cpuMedians);
  std::printf("wall time: start cost %.2f ms, marginal cost %.3f ms a page (medians of %d runs)\n",
              wall.start * 1e3, wall.marginal * 1e3, repetitions);
  std::printf("cpu time:  start cost %.2f ms, marginal cost %.3f ms a page\n", cpu.start * 1e3,
              cpu.marginal * 1e3);
  std::error_code ignored;
  std::filesystem::remove_all(work, ignored);
  return 0;
}
