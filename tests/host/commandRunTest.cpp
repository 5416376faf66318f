// How the host runs a command line without any module's commands: its own
// few commands, unknown ones, refused lines and a line that fails midway.
#include <gtest/gtest.h>
#include <maya/MGlobal.h>
#include <maya/MSelectionList.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>

#include <string>
#include <vector>

#include "tests/host/probeFixture.h"

namespace {

using quilhost::HostEvent;

class CommandRunTest : public ProbeTest {
 protected:
  unsigned int selected() {
    MSelectionList list;
    MGlobal::getActiveSelectionList(list);
    return list.length();
  }
};

TEST_F(CommandRunTest, UnknownCommandFailsWithAnErrorLine) {
  EXPECT_FALSE(MGlobal::executeCommand("noSuchCommand -x 1;"));
  EXPECT_EQ(
      (std::vector<std::string>{"command: noSuchCommand -x 1;", "error: Cannot find procedure \"noSuchCommand\"."}),
      transcript.lines());
}

TEST_F(CommandRunTest, CommandsOnlyTheInterfaceActsOnAreRecordedAndSucceed) {
  const std::vector<std::string> lines = {"makePaintable -attrType multiFloat -sm deformer quilMorph weights;",
                                          "progressWindow -edit -step 1;"};
  for (const std::string& line : lines) EXPECT_TRUE(MGlobal::executeCommand(line.c_str()));
  EXPECT_EQ((std::vector<std::string>{"command: " + lines[0], "command: " + lines[1]}), transcript.lines());
}

TEST_F(CommandRunTest, RefusedLineRunsNothing) {
  EXPECT_TRUE(MGlobal::executeCommand("select probeDeformer1"));
  EXPECT_FALSE(MGlobal::executeCommand("select -cl; select \"open"));
  EXPECT_EQ(1u, selected());
  EXPECT_EQ((std::vector<std::string>{"Syntax error: the string opened at column 20 is not closed"}),
            transcript.texts(HostEvent::Kind::Error));
}

TEST_F(CommandRunTest, LineStopsAtTheFirstCommandThatFails) {
  EXPECT_TRUE(MGlobal::executeCommand("select probeDeformer1"));
  EXPECT_FALSE(MGlobal::executeCommand("select -add probeDeformer1; nothing; select -cl"));
  EXPECT_EQ(2u, selected());
  EXPECT_TRUE(MGlobal::executeCommand("select -cl; select -add probeDeformer1 probeDeformer1.whole"));
  EXPECT_EQ(2u, selected());
}

TEST_F(CommandRunTest, SelectRefusesAMissingObject) {
  EXPECT_FALSE(MGlobal::executeCommand("select probeDeformer1 nobody"));
  EXPECT_EQ(0u, selected());
  EXPECT_EQ((std::vector<std::string>{"select: No object matches name: nobody"}),
            transcript.texts(HostEvent::Kind::Error));
}

TEST_F(CommandRunTest, PluginInfoAnswersAnIntegerForAModuleNeverLoaded) {
  int loaded = -1;
  EXPECT_TRUE(MGlobal::executeCommand("pluginInfo -query -loaded quilTestCommands", loaded));
  EXPECT_EQ(0, loaded);
  EXPECT_FALSE(MGlobal::executeCommand("pluginInfo -loaded quilTestCommands", loaded));
}

TEST_F(CommandRunTest, LoadPluginOfAMissingModuleFails) {
  session.setModuleFolder(QUIL_TEST_MODULES);
  MStringArray loaded;
  EXPECT_FALSE(MGlobal::executeCommand("loadPlugin -quiet noSuchModule", loaded));
  ASSERT_EQ(1u, transcript.texts(HostEvent::Kind::Error).size());
  EXPECT_EQ(0u, transcript.texts(HostEvent::Kind::Error)[0].find("loadPlugin: "));
}

TEST_F(CommandRunTest, NothingToUndo) {
  EXPECT_EQ(MStatus::kNotFound, session.undo().statusCode());
  EXPECT_EQ(MStatus::kNotFound, session.redo().statusCode());
}

}  // namespace
