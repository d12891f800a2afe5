// Cost of a print job by its number of pages: xjprint on jobs of 1, 10, 100 and 1000 pages,
// spooled into a fresh simulated system with the driver package and the printer "XJ Label 1" of
// the model "XJ T400" (as the main job sets them up), in two series:
//
// - the sample label: each page the README's sample label (frame, rule, barcode, picture, texts
//   handed back, a command-font line), 100 x 60 mm;
// - the 4 x 6 label: each page the band benchmark's 4 x 6 inch label (benchmarks/
//   four_by_six_label.h) drawn by the job description as rectangles, 1200 x 1800 dots.
//
// Each series runs twice: spooled into the printer's queue, and with -o (the plug-in's bytes to a
// file, as the README's main job prints). Each job runs as its own process, so the start cost
// includes the process start, loading the plug-in and opening the store. The model sends its
// pages as coded ESC 'A' raster lines, so the 4 x 6 series' cost a page, and its 100-page job
// whole, are set against the band benchmark's RasterLines/CodedLines (the same page in the same
// mode, from the raster lines to the bytes in memory), run right before and right after each of
// its two series.
//
// The hosts and the band benchmark are the ones beside this program, the driver package the
// build's "package" folder.
//
// Prints, for each series and way out, the median wall time, the median CPU time and the peak
// memory of each size, and for both times a least-squares line through the medians: its value at 0
// pages is the start cost, its slope the marginal cost of a page.
//
//   job_benchmark [--repetitions R]            (default 5)
//   job_benchmark --write-job SERIES PAGES FILE  writes the job of a series ("label" or "4x6")
//                                                for profiling, and nothing else
//   job_benchmark --against ONE HUNDRED [--repetitions R]
//       side by side with a reference: ONE and HUNDRED are the commands that print the
//       reference's one-page and 100-page jobs of the 4 x 6 label, each a program with its
//       arguments split at blanks, after any NAME=VALUE words that set its environment. They run
//       without a shell, as xjprint does (a shell's start would count against the reference), with
//       their output thrown away; the benchmark brings no reference of its own. The one-page jobs
//       run in rounds of one of each, then the 100-page jobs (xjprint's to a file with -o), so
//       that the machine's load falls on both alike (xjprint writes over its own output of the
//       round before: give the reference's commands an output file each too); then the medians
//       of wall and CPU time, the fixed start (the line through the one-page and the 100-page job
//       at 0 pages) and each ratio xjprint / reference.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "benchmarks/four_by_six_label.h"

extern char** environ;

namespace {

constexpr int kPageCounts[] = {1, 10, 100, 1000};
constexpr const char* kPrinter = "XJ Label 1";
constexpr const char* kBandBenchmark = "RasterLines/CodedLines";

struct Run {
  double seconds = 0;
  double cpuSeconds = 0;  // user and system time of the process, which other load barely changes
  long peakKib = 0;       // the process's maximum resident set
};

double Seconds(const timeval& time) { return time.tv_sec + time.tv_usec * 1e-6; }

// A program with its arguments, and settings of its environment ("NAME=VALUE") that come before
// the benchmark's own.
struct Command {
  std::vector<std::string> words;
  std::vector<std::string> settings;
};

// A command line of the side-by-side mode: words split at blanks, the leading NAME=VALUE ones
// settings; empty words when no program is named.
Command ParseCommand(const std::string& line) {
  Command command;
  std::istringstream words(line);
  std::string word;
  while (words >> word) {
    const bool setting = command.words.empty() && word.find('=') != std::string::npos &&
                         word.find('/') > word.find('=');
    (setting ? command.settings : command.words).push_back(word);
  }
  return command;
}

// Runs a program to its end with XJ_SYSTEM_DIR set (unless the command sets it) and its output
// into the file output; exits the benchmark when it fails.
Run RunProgram(Command command, const std::string& systemDir,
               const std::string& output = "/dev/null") {
  std::vector<std::string>& words = command.words;
  command.settings.push_back("XJ_SYSTEM_DIR=" + systemDir);
  std::vector<char*> environment;
  for (std::string& setting : command.settings) environment.push_back(setting.data());
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::string(*entry).rfind("XJ_", 0) != 0) environment.push_back(*entry);
  }
  environment.push_back(nullptr);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  // The first setting of a name counts (getenv's reading): the command's own come first.
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environment.data()) != 0) {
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

Run RunProgram(std::vector<std::string> words, const std::string& systemDir,
               const std::string& output = "/dev/null") {
  return RunProgram(Command{std::move(words), {}}, systemDir, output);
}

// The sample job with its page repeated; its pictures' files, named from the sample's folder, are
// named by their whole paths, since the job lies elsewhere.
nlohmann::json SampleJob(int pages) {
  std::ifstream sampleFile(XJ_SAMPLE_JOB);
  const nlohmann::json sample = nlohmann::json::parse(sampleFile);
  const std::filesystem::path folder = std::filesystem::path(XJ_SAMPLE_JOB).parent_path();
  nlohmann::json page = sample["pages"][0];
  if (page.contains("graphics")) {
    for (nlohmann::json& graphic : page["graphics"]) {
      if (graphic.contains("file"))
        graphic["file"] = (folder / graphic["file"].get<std::string>()).string();
    }
  }
  nlohmann::json job = sample;
  job["pages"] = nlohmann::json::array();
  for (int i = 0; i < pages; ++i) job["pages"].push_back(page);
  return job;
}

// The 4 x 6 label's boxes as black rectangles on a page of exactly its dots, in monochrome.
nlohmann::json FourBySixJob(int pages) {
  nlohmann::json graphics = nlohmann::json::array();
  xjbench::ForEachLabelBox([&graphics](int left, int top, int right, int bottom) {
    graphics.push_back({{"type", "rectangle"},
                        {"x", left},
                        {"y", top},
                        {"width", right - left},
                        {"height", bottom - top}});
  });
  nlohmann::json job = {{"printer", kPrinter},
                        {"document", "4 x 6 label"},
                        {"resolution", 300},
                        {"devmode",
                         {{"dmPaperSize", 256},
                          {"dmPaperWidth", xjbench::kLabelPaperWidth},
                          {"dmPaperLength", xjbench::kLabelPaperLength},
                          {"dmOrientation", 1},
                          {"dmColor", 1}}}};
  job["pages"] = nlohmann::json::array();
  for (int i = 0; i < pages; ++i) job["pages"].push_back({{"graphics", graphics}});
  return job;
}

struct Series {
  const char* name;  // for --write-job
  const char* title;
  nlohmann::json (*job)(int pages);
};
constexpr Series kSeries[] = {
    {"label", "the sample label (100 x 60 mm, 1181 x 709 dots)", SampleJob},
    {"4x6", "the 4 x 6 label as rectangles (1200 x 1800 dots)", FourBySixJob},
};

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

// Writes the series' job of that many pages into the file. A child process builds it: a started
// process's peak memory counts its parent's peak, which a job's JSON would otherwise raise.
void WriteJobFile(const Series& series, int pages, const std::string& path) {
  const pid_t child = fork();
  if (child == 0) {
    std::ofstream(path) << series.job(pages).dump();
    _exit(0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    std::cerr << "job_benchmark: cannot write " << path << "\n";
    std::exit(1);
  }
}

// Where the plug-in's bytes go: into a spooled job, or with -o into a file.
struct Output {
  const char* title;
  bool toFile;
};
constexpr Output kOutputs[] = {{"spooled", false}, {"to a file (-o)", true}};

// Where the jobs run: a fresh simulated system with the driver package and the printer.
struct Bench {
  std::string work, system, xjprint, bandBenchmark;
  int repetitions = 5;
};

// What a series out one way gives: the line through the median wall times, and the median wall
// time of its 100-page job.
struct SeriesResult {
  Line wall;
  double hundredPages = 0;
};

// The series' jobs by size, out one way.
SeriesResult RunSeries(const Bench& bench, const Series& series, const Output& output) {
  std::printf("%s, %s\n%8s %12s %12s %12s\n", series.title, output.title, "pages", "median ms",
              "cpu ms", "peak KiB");
  std::vector<double> pages, medians, cpuMedians;
  SeriesResult result;
  for (const int count : kPageCounts) {
    const std::string job = bench.work + "/" + series.name + "-" + std::to_string(count) + ".json";
    if (!std::filesystem::exists(job)) WriteJobFile(series, count, job);
    const std::string outputFile = bench.work + "/out.bin";
    std::vector<std::string> command{bench.xjprint, job};
    if (output.toFile) command.insert(command.begin() + 1, {"-o", outputFile});
    // Each run writes a new file, as each spooled run makes a new job: the last run's file is not
    // the job's to take away.
    const auto run = [&] {
      std::filesystem::remove(outputFile);
      return RunProgram(command, bench.system);
    };
    run();  // warm-up
    std::vector<double> seconds, cpuSeconds;
    std::vector<long> peaks;
    for (int i = 0; i < bench.repetitions; ++i) {
      const Run done = run();
      seconds.push_back(done.seconds);
      cpuSeconds.push_back(done.cpuSeconds);
      peaks.push_back(done.peakKib);
    }
    pages.push_back(count);
    medians.push_back(Median(seconds));
    cpuMedians.push_back(Median(cpuSeconds));
    if (count == 100) result.hundredPages = medians.back();
    std::printf("%8d %12.2f %12.2f %12ld\n", count, medians.back() * 1e3, cpuMedians.back() * 1e3,
                Median(peaks));
  }
  result.wall = Fit(pages, medians);
  const Line cpu = Fit(pages, cpuMedians);
  std::printf("wall time: start cost %.2f ms, marginal cost %.3f ms a page (medians of %d runs)\n",
              result.wall.start * 1e3, result.wall.marginal * 1e3, bench.repetitions);
  std::printf("cpu time:  start cost %.2f ms, marginal cost %.3f ms a page\n\n", cpu.start * 1e3,
              cpu.marginal * 1e3);
  return result;
}

// One job of the side-by-side rounds: its command and its times, one per round.
struct SideJob {
  std::string title;
  Command command;
  std::vector<double> wall, cpu;
};

// Runs the four jobs in turns and prints their medians, their fixed starts and the ratios.
int RunSideBySide(const Bench& bench, const std::string& referenceOne,
                  const std::string& referenceHundred) {
  const Series& fourBySix = kSeries[1];
  // Each job writes over its own file of the round before, as the reference's commands are to do
  // (writing over 12 MB costs more than writing a new file).
  const std::string outOne = bench.work + "/out-1.bin";
  const std::string outHundred = bench.work + "/out-100.bin";
  std::vector<std::string> jobs;
  for (const int pages : {1, 100}) {
    jobs.push_back(bench.work + "/4x6-" + std::to_string(pages) + ".json");
    WriteJobFile(fourBySix, pages, jobs.back());
  }
  SideJob runs[] = {
      {"xjprint, 1 page", {{bench.xjprint, "-o", outOne, jobs[0]}, {}}, {}, {}},
      {"reference, 1 page", ParseCommand(referenceOne), {}, {}},
      {"xjprint, 100 pages", {{bench.xjprint, "-o", outHundred, jobs[1]}, {}}, {}, {}},
      {"reference, 100 pages", ParseCommand(referenceHundred), {}, {}},
  };
  for (SideJob& job : runs) RunProgram(job.command, bench.system);  // warm-up
  // The one-page jobs in pairs, then the 100-page ones: a job right after a 100-page one runs
  // slower (its caches are taken), so no one-page job follows one. Each round turns the pair
  // round, so that neither is always first.
  for (const size_t first : {0, 2}) {
    for (int round = 0; round < bench.repetitions; ++round) {
      for (const size_t turn : {0, 1}) {
        SideJob& job = runs[first + (turn + round) % 2];
        const Run done = RunProgram(job.command, bench.system);
        job.wall.push_back(done.seconds);
        job.cpu.push_back(done.cpuSeconds);
      }
    }
  }
  std::printf("%s, side by side (medians of %d rounds)\n%-22s %12s %12s\n", fourBySix.title,
              bench.repetitions, "job", "wall ms", "cpu ms");
  double wall[4], cpu[4];
  for (size_t i = 0; i < std::size(runs); ++i) {
    wall[i] = Median(runs[i].wall);
    cpu[i] = Median(runs[i].cpu);
    std::printf("%-22s %12.2f %12.2f\n", runs[i].title.c_str(), wall[i] * 1e3, cpu[i] * 1e3);
  }
  // The line through the one-page and the 100-page job, at 0 pages.
  const auto start = [](double one, double hundred) { return one - (hundred - one) / 99; };
  struct Ratio {
    const char* what;
    double ours, theirs;
  };
  const Ratio ratios[] = {
      {"one-page job, wall", wall[0], wall[1]},
      {"one-page job, cpu", cpu[0], cpu[1]},
      {"100-page job, wall", wall[2], wall[3]},
      {"100-page job, cpu", cpu[2], cpu[3]},
      {"fixed start, wall", start(wall[0], wall[2]), start(wall[1], wall[3])},
      {"fixed start, cpu", start(cpu[0], cpu[2]), start(cpu[1], cpu[3])},
  };
  std::printf("\n%-22s %12s %12s %8s\n", "xjprint / reference", "xjprint ms", "reference ms",
              "ratio");
  for (const Ratio& r : ratios) {
    std::printf("%-22s %12.2f %12.2f %8.2f\n", r.what, r.ours * 1e3, r.theirs * 1e3,
                r.ours / r.theirs);
  }
  return 0;
}

// The band benchmark's median wall time of the page output alone, in seconds.
double PageOutputAlone(const Bench& bench) {
  const std::string report = bench.work + "/band.json";
  RunProgram(
      {bench.bandBenchmark, std::string("--benchmark_filter=^") + kBandBenchmark + "$",
       "--benchmark_repetitions=" + std::to_string(bench.repetitions), "--benchmark_format=json"},
      bench.system, report);
  std::ifstream in(report);
  const nlohmann::json results = nlohmann::json::parse(in);
  for (const nlohmann::json& result : results["benchmarks"]) {
    if (result.value("aggregate_name", "") == "median" && result["time_unit"] == "ms")
      return result["real_time"].get<double>() * 1e-3;
  }
  std::cerr << "job_benchmark: no median in the report of " << bench.bandBenchmark << "\n";
  std::exit(1);
}

// Writes the job of the named series for profiling.
int WriteJob(const std::string& name, int pages, const std::string& path) {
  for (const Series& series : kSeries) {
    if (name == series.name && pages > 0) {
      std::ofstream(path) << series.job(pages).dump();
      return 0;
    }
  }
  std::cerr << "job_benchmark: no series \"" << name << "\" or no pages\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 4 && args[0] == "--write-job")
    return WriteJob(args[1], std::atoi(args[2].c_str()), args[3]);
  Bench bench;
  std::string referenceOne, referenceHundred;
  bool usage = false;
  for (size_t i = 0; i < args.size() && !usage; ++i) {
    if (args[i] == "--repetitions" && i + 1 < args.size()) {
      bench.repetitions = std::atoi(args[++i].c_str());
    } else if (args[i] == "--against" && i + 2 < args.size()) {
      referenceOne = args[++i];
      referenceHundred = args[++i];
    } else {
      usage = true;
    }
  }
  const bool against = !referenceOne.empty() || !referenceHundred.empty();
  if (against &&
      (ParseCommand(referenceOne).words.empty() || ParseCommand(referenceHundred).words.empty()))
    usage = true;
  if (usage || bench.repetitions < 1) {
    std::cerr << "usage: job_benchmark [--repetitions R]\n"
                 "       job_benchmark --against ONE-PAGE-COMMAND HUNDRED-PAGE-COMMAND "
                 "[--repetitions R]\n"
                 "       job_benchmark --write-job label|4x6 PAGES FILE\n";
    return 2;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "xjjobbench.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  bench.work = pattern;
  bench.system = bench.work + "/system";
  const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::string xjsystem = bin / "xjsystem";
  bench.xjprint = bin / "xjprint";
  bench.bandBenchmark = bin / "renderer_band_benchmark";

  RunProgram({xjsystem, "create"}, bench.system);
  RunProgram({xjsystem, "install-models", "--from", bin.parent_path() / "package", "--version",
              "2.6.0.0", "--date", "12/13/2026"},
             bench.system);
  RunProgram({xjsystem, "add-printer", kPrinter, "--driver", "XJ T400", "--port", "LPT1:"},
             bench.system);
  if (against) {
    const int result = RunSideBySide(bench, referenceOne, referenceHundred);
    std::error_code ignored;
    std::filesystem::remove_all(bench.work, ignored);
    return result;
  }

  for (const Output& output : kOutputs) RunSeries(bench, kSeries[0], output);
  // The page output alone is measured before and after each 4 x 6 series, and the series set
  // against the mean of the two: the machine's speed drifts while a series runs.
  struct Against {
    SeriesResult series;
    double before = 0, after = 0;
  } fourBySix[std::size(kOutputs)];
  for (size_t i = 0; i < std::size(kOutputs); ++i) {
    fourBySix[i].before = PageOutputAlone(bench);
    fourBySix[i].series = RunSeries(bench, kSeries[1], kOutputs[i]);
    fourBySix[i].after = PageOutputAlone(bench);
  }
  std::printf(
      "the 4 x 6 label's page output alone (%s, median of %d) before and after each "
      "series, and the whole job against it:\n",
      kBandBenchmark, bench.repetitions);
  for (size_t i = 0; i < std::size(kOutputs); ++i) {
    const Against& a = fourBySix[i];
    const double alone = (a.before + a.after) / 2;
    std::printf("  %s: page output alone %.3f ms a page before, %.3f ms after\n", kOutputs[i].title,
                a.before * 1e3, a.after * 1e3);
    std::printf(
        "    marginal cost %.3f ms a page, %.2f times; the 100-page job %.1f ms, %.2f times "
        "its pages' output alone\n",
        a.series.wall.marginal * 1e3, a.series.wall.marginal / alone, a.series.hundredPages * 1e3,
        a.series.hundredPages / (100 * alone));
  }
  std::error_code ignored;
  std::filesystem::remove_all(bench.work, ignored);
  return 0;
}
