#include "common/unlinkDetached.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/tools/scratchDir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> openDescriptors(const std::string& process) {
  std::vector<std::string> targets;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc/" + process + "/fd", ec)) {
    std::error_code gone;
    targets.push_back(fs::read_symlink(entry.path(), gone).string());
  }
  return targets;
}

// Processes that still hold one of the files open, removed as they are: the space is not yet freed.
int holdersOf(const std::vector<std::string>& paths) {
  int holders = 0;
  std::error_code ec;
  for (const auto& process : fs::directory_iterator("/proc", ec)) {
    const std::string name = process.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    for (const std::string& target : openDescriptors(name)) {
      for (const std::string& path : paths) holders += target == path + " (deleted)";
    }
  }
  return holders;
}

struct UnlinkCase {
  const char* name;
  int files;
  std::size_t callerBytes;  // what the caller holds besides: a large caller frees the files itself
};

class UnlinkDetachedTest : public ::testing::TestWithParam<UnlinkCase> {};

TEST_P(UnlinkDetachedTest, NamesGoAtOnceAndTheSpaceSoonAfter) {
  ScratchDir dir;
  const std::vector<char> held(GetParam().callerBytes, 1);  // every page written: resident
  std::vector<std::string> paths;
  for (int k = 0; k < GetParam().files; ++k) {
    paths.push_back(dir.path() + "/replaced." + std::to_string(k));
    std::ofstream(paths.back()) << std::string(1 << 16, 'x');
  }
  const std::vector<std::string> before = openDescriptors("self");
  quil::common::unlinkFreeingDetached(paths);
  for (const std::string& path : paths) EXPECT_FALSE(fs::exists(path)) << path;
  // The caller keeps no descriptor, of the files or of anything used to hand them on.
  EXPECT_EQ(before.size(), openDescriptors("self").size());
  int holders = holdersOf(paths);
  for (int k = 0; k < 250 && holders > 0; ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    holders = holdersOf(paths);
  }
  EXPECT_EQ(0, holders) << "a process still holds the removed files";
}

INSTANTIATE_TEST_SUITE_P(Files, UnlinkDetachedTest,
                         ::testing::Values(UnlinkCase{"none", 0, 0}, UnlinkCase{"one", 1, 0}, UnlinkCase{"many", 12, 0},
                                           UnlinkCase{"fewForALargeCaller", 2, std::size_t{400} << 20}),
                         [](const ::testing::TestParamInfo<UnlinkCase>& p) { return std::string(p.param.name); });

}  // namespace
