#pragma once
// A probe session with the tests' command module loaded through loadPlugin.
#include <gtest/gtest.h>
#include <maya/MGlobal.h>
#include <maya/MStringArray.h>

#include <string>

#include "tests/host/probeFixture.h"

class CommandTest : public ProbeTest {
 protected:
  void SetUp() override {
    ProbeTest::SetUp();
    session.setModuleFolder(QUIL_TEST_MODULES);
    MStringArray loaded;
    ASSERT_TRUE(MGlobal::executeCommand("loadPlugin -quiet quilTestCommands", loaded));
    ASSERT_EQ(1u, loaded.length());
    transcript.clear();
  }

  /// Runs a line with undo enabled.
  bool run(const std::string& line) { return MGlobal::executeCommand(line.c_str(), false, true); }

  double number(const MObject& of, const char* attribute) {
    double value = -1.0;
    EXPECT_TRUE(session.getNumber(of, attribute, value));
    return value;
  }
};
