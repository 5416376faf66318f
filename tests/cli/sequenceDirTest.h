#pragma once
// The folder of a frame sequence test: BASE and PRE as grids, the frames written by each test.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "tests/cli/cliFixture.h"
#include "tests/cli/frameGridObj.h"

namespace quil::test {

class SequenceDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quilmorph-sequence-XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(tmpl));
    dir_ = tmpl;
    writeText(path("base.obj"), frameGridObj(11, 0.0));
    writeText(path("pre.obj"), frameGridObj(7, 0.0));
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  std::string dir_;
};

}  // namespace quil::test
