// Jobs that print while the installer adds another printer of the driver from the same package. The
// installation replaces the driver's files that running jobs load, map and read (the rendering
// plug-in among them); each job must still end complete, with the very bytes the printer gave
// before the installation, whether it started before, during or after the copies.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/sim_spooler.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

using xjtest::ProgramResult;

constexpr char kPackageRoot[] = R"(D:\XJ Driver)";
constexpr char kPrinter[] = "XJ Label 1";  // the printer of the sample label
// The jobs of a round, in waves of a few at once until the installation has ended: at least as
// many as this in all.
constexpr size_t kJobsPerRound = 20;
constexpr int kJobsPerWave = 8;
// Each round installs one more printer while its jobs run.
constexpr const char* kRoundModels[] = {"XJ C600", "XJ T400", "XJ C600"};
// Long enough for a sanitizer build on a busy machine; a job that hangs fails the test.
constexpr std::chrono::seconds kLimit(300);

class JobsDuringInstallationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(xjsim::CreateSystem(), static_cast<DWORD>(ERROR_SUCCESS));
    work_ = xjtest::MakeTempDir("jobs-during-installation");
    const ProgramResult made = xjtest::RunProgram(
        XJSYSTEM_PATH, {"make-package", "--from", XJ_PACKAGE_DIR, "--to", kPackageRoot},
        Folder("make-package"), {}, kLimit);
    ASSERT_EQ(made.code, 0) << made.err;
  }

  // A new folder of the test's work folder.
  std::string Folder(const std::string& name) const {
    const std::string folder = work_ + "/" + name;
    std::filesystem::create_directories(folder);
    return folder;
  }

  // XJInstall run by the system's user (an administrator): picks the model, names the printer
  // and installs it. On a fixed clock its waits pass in turns instead of taking half a minute.
  ProgramResult Install(const std::string& model, const std::string& printer) const {
    const std::string folder = Folder("install " + printer);
    std::ofstream(folder + "/script.json")
        << R"([{"pick": 1003, "text": ")" << model << R"("}, {"type": 1001, "text": ")" << printer
        << R"("}, {"click": 1}])";
    return xjtest::RunProgram(
        XJINSTALL_PATH, {"/en"}, folder,
        {"XJ_CLOCK=2026-12-16 10:00:00", std::string("XJ_CURRENT_DIR=") + kPackageRoot,
         "XJ_UI_SCRIPT=" + folder + "/script.json", "XJ_UI_OUT=" + folder + "/out"},
        kLimit);
  }

  // The sample label printed into a file (toFile) or a spooled job; the job's folder holds its
  // output file.
  ProgramResult Print(const std::string& name, bool toFile) const {
    const std::string folder = Folder(name);
    std::vector<std::string> words = {XJ_EXAMPLES_DIR "/label.json"};
    if (toFile) words.insert(words.begin(), {"-o", folder + "/label.prn"});
    return xjtest::RunProgram(XJPRINT_PATH, words, folder, {}, kLimit);
  }

  std::string work_;
};

std::string JobName(int round, size_t job) {
  return "round-" + std::to_string(round) + "-job-" + std::to_string(job);
}

std::string BytesOfJob(DWORD id) {
  std::vector<BYTE> bytes;
  if (xjsim::ReadJobBytes(id, bytes) != ERROR_SUCCESS) return "(no bytes)";
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(JobsDuringInstallationTest, EveryJobEndsCompleteWithTheBytesItPrintedBefore) {
  const ProgramResult first = Install("XJ T400", kPrinter);
  ASSERT_EQ(first.code, 0) << first.err;
  const ProgramResult reference = Print("reference", true);
  ASSERT_EQ(reference.code, 0) << reference.err;
  const std::string expected = xjtest::ReadHostFile(work_ + "/reference/label.prn");
  ASSERT_FALSE(expected.empty());

  size_t printed = 1;
  int round = 0;
  for (const char* model : kRoundModels) {
    ++round;
    SCOPED_TRACE(std::string("round ") + std::to_string(round) + ", installing " + model);
    // Jobs print in waves of a few at a time: one wave before the installation, the others while
    // it runs and after it ended, so that jobs load and run the driver's modules before, during
    // and after their copies. Half of them print into files, half are spooled.
    std::vector<ProgramResult> results;
    const auto printWave = [&] {
      std::vector<std::future<ProgramResult>> wave;
      for (int i = 0; i < kJobsPerWave; ++i) {
        const size_t job = results.size() + wave.size();
        const std::string name = JobName(round, job);
        wave.push_back(std::async(std::launch::async,
                                  [this, name, job] { return Print(name, job % 2 == 0); }));
      }
      for (std::future<ProgramResult>& job : wave) results.push_back(job.get());
    };
    printWave();
    const std::string printer = "XJ Label " + std::to_string(round + 1);
    std::future<ProgramResult> installation =
        std::async(std::launch::async, [&] { return Install(model, printer); });
    while (installation.wait_for(std::chrono::seconds(0)) != std::future_status::ready ||
           results.size() < kJobsPerRound) {
      printWave();
    }
    const ProgramResult installed = installation.get();
    EXPECT_EQ(installed.code, 0) << installed.err;
    for (size_t job = 0; job < results.size(); ++job) {
      SCOPED_TRACE("job " + std::to_string(job));
      EXPECT_EQ(results[job].code, 0) << results[job].err;
      if (job % 2 == 0) {
        EXPECT_TRUE(xjtest::ReadHostFile(work_ + "/" + JobName(round, job) + "/label.prn") ==
                    expected)
            << "the job's file differs from the reference";
      }
    }
    printed += results.size();
  }

  // Every job of the spooler complete (none left incomplete by a job that died), and each spooled
  // one with the reference's bytes.
  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(jobs.size(), printed);
  for (const xjsim::Job& job : jobs) {
    SCOPED_TRACE("job " + std::to_string(job.id) + " " + job.outputFile);
    EXPECT_EQ(job.status, static_cast<DWORD>(JOB_STATUS_COMPLETE));
    if (job.outputFile.empty()) {
      EXPECT_TRUE(BytesOfJob(job.id) == expected) << "the job's bytes differ from the reference";
    }
  }
}

}  // namespace
