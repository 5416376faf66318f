// A module's commands as the host runs them: syntax and flags, query mode,
// objects by name or from the selection, results, undo and redo of what a
// modifier changed, and calls the host refuses.
#include <gtest/gtest.h>
#include <maya/MDoubleArray.h>
#include <maya/MIntArray.h>
#include <maya/MPlug.h>
#include <maya/MString.h>

#include <algorithm>

#include "tests/host/commandFixture.h"

namespace {

using quilhost::HostEvent;

// A command line and the name its test instance is shown under; the expected outcome is the same
// for each row.
struct FlagCase {
  const char* name;
  const char* line;
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

// Four ways to write the same 0.5 to the same plug. The third gives the attribute as ra, which has
// to resolve to ratio, and puts the flags after the object; the fourth names no object and relies
// on the selection.
const FlagCase kWrites[] = {
    {"LongFlags", "quilTestSet -attribute ratio -value 0.5 probeDeformer1"},
    {"ShortFlags", "quilTestSet -at ratio -v 0.5 probeDeformer1"},
    {"FlagsAfterTheObject", "quilTestSet probeDeformer1 -v 0.5 -at ra"},
    {"FromTheSelection", "select probeDeformer1; quilTestSet -at ratio -v 0.5"},
};

using CommandFlagTest = testing::WithParamInterface<FlagCase>;
// Joins the session fixture with GoogleTest's parameter interface, since the fixture itself is
// already a test class and must not become one twice.
class CommandWriteTest : public CommandTest, public CommandFlagTest {};

TEST_P(CommandWriteTest, WritesTheNamedPlug) {
  ASSERT_TRUE(run(GetParam().line));
  EXPECT_EQ(0.5, number(node, "ratio"));
  // One entry also for the line that runs select first, so select is not counted as undoable.
  EXPECT_EQ(1u, session.undoableCount());
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandWriteTest, testing::ValuesIn(kWrites), CaseName());

TEST_F(CommandTest, QueryGivesTheValueAndIsNotKeptForUndo) {
  double value = 0.0;
  // Undo is enabled in this call, so the count of 0 at the end comes from the command reporting
  // itself as not undoable, not from how it was run.
  EXPECT_TRUE(MGlobal::executeCommand("quilTestSet -q -at whole probeDeformer1", value, false, true));
  EXPECT_EQ(7.0, value);
  // Queried flags take no argument, unless the syntax says they do.
  EXPECT_TRUE(MGlobal::executeCommand("quilTestSet -q -v -at whole probeDeformer1", value, false, true));
  EXPECT_EQ(7.0, value);
  EXPECT_EQ(0u, session.undoableCount());
}

TEST_F(CommandTest, UndoAndRedoOfAPlugWrite) {
  // Two commands on one line make two undo entries. The value goes from 7 to 3 to 4, so the first
  // undo gives 3 and the second gives 7.
  ASSERT_TRUE(run("quilTestSet -at whole -v 3 probeDeformer1; quilTestSet -at whole -v 4 probeDeformer1"));
  EXPECT_EQ(2u, session.undoableCount());
  EXPECT_TRUE(session.undo());
  EXPECT_EQ(3.0, number(node, "whole"));
  EXPECT_TRUE(session.undo());
  EXPECT_EQ(7.0, number(node, "whole"));
  EXPECT_TRUE(session.redo());
  EXPECT_EQ(3.0, number(node, "whole"));
  // A new command drops what was undone after it.
  ASSERT_TRUE(run("quilTestSet -at ratio -v 2 probeDeformer1"));
  EXPECT_EQ(0u, session.redoableCount());
  EXPECT_EQ(2u, session.undoableCount());
}

TEST_F(CommandTest, WithoutUndoEnabledNothingIsKept) {
  // The last argument turns undo off. The write itself still takes place, as the value checked
  // below shows.
  ASSERT_TRUE(MGlobal::executeCommand("quilTestSet -at whole -v 3 probeDeformer1", false, false));
  EXPECT_EQ(0u, session.undoableCount());
  EXPECT_EQ(3.0, number(node, "whole"));
}

TEST_F(CommandTest, UndoOfANewElementRemovesIt) {
  ASSERT_TRUE(run("quilTestSet -at list -ix 4 -v 9 probeDeformer1"));
  double value = 0;
  EXPECT_TRUE(session.getElement(node, "list", 4, value));
  EXPECT_EQ(9.0, value);
  ASSERT_TRUE(session.undo());
  // Undo has to delete element 4, which the write created; merely putting back its former value
  // would leave an index in this list.
  EXPECT_TRUE(session.elementIndices(node, "list").empty());
}

TEST_F(CommandTest, ConnectionMadeUndoneAndRedone) {
  MObject other = session.createNode(ProbeDeformer::kTypeName, error);
  ASSERT_TRUE(session.setNumber(node, "ratio", 0.75));
  // Cleared after the setup, so the comparison below sees just what this one connection adds.
  ProbeDeformer::made.clear();
  MString dest;
  ASSERT_TRUE(MGlobal::executeCommand("quilTestConnect probeDeformer1.ratio probeDeformer2.ratio", dest, false, true));
  EXPECT_EQ(MString("probeDeformer2.ratio"), dest);
  EXPECT_EQ((std::vector<std::string>{"ratio", "ratio"}), ProbeDeformer::made);
  MPlug destPlug(other, ProbeDeformer::ratio);
  EXPECT_TRUE(destPlug.isDestination());
  // The destination now reads 0.75 through the connection, though its own stored value is 0.25.
  // Both are exact in binary, so float equality is sound here.
  EXPECT_EQ(0.75f, destPlug.asFloat());
  // A destination takes its value from its source, and cannot be set.
  EXPECT_FALSE(run("quilTestSet -at ratio -v 2 probeDeformer2"));
  ASSERT_TRUE(session.undo());
  EXPECT_FALSE(destPlug.isConnected());
  // With the connection gone the plug falls back to its own 0.25, not to the last value it
  // received.
  EXPECT_EQ(0.25f, destPlug.asFloat());
  ASSERT_TRUE(session.redo());
  EXPECT_TRUE(destPlug.isConnected());
  EXPECT_EQ(0.75f, destPlug.asFloat());
}

TEST_F(CommandTest, RemovedElementComesBackWithItsConnection) {
  session.createNode(ProbeDeformer::kTypeName, error);
  ASSERT_TRUE(session.setElement(node, "list", 2, 5.0));
  // The indices differ on purpose, 2 at the source and 3 at the destination, so that taking one
  // for the other would show.
  ASSERT_TRUE(run("quilTestConnect probeDeformer1.list[2] probeDeformer2.list[3]"));
  ASSERT_TRUE(run("quilTestRemove probeDeformer1.list[2]"));
  EXPECT_TRUE(session.elementIndices(node, "list").empty());
  MPlug dest = MPlug(session.nodes()[1], ProbeDeformer::list).elementByLogicalIndex(3);
  EXPECT_FALSE(dest.isConnected());
  // Takes back the removal alone; the connect command before it remains applied, which is why the
  // connection is expected again.
  ASSERT_TRUE(session.undo());
  EXPECT_EQ((std::vector<uint32_t>{2}), session.elementIndices(node, "list"));
  EXPECT_TRUE(dest.isDestination());
  // Proves more than the presence of a connection: the 5 stored in the restored element flows
  // through to the other node.
  EXPECT_EQ(5, dest.asInt());
}

TEST_F(CommandTest, ResultsOfEveryKind) {
  int i = 0;
  double d = 0;
  MString s;
  MIntArray is;
  MStringArray ss;
  EXPECT_TRUE(MGlobal::executeCommand("quilTestResult -int 5", i));
  EXPECT_EQ(5, i);
  EXPECT_TRUE(MGlobal::executeCommand("quilTestResult -d 2.5", d));
  EXPECT_EQ(2.5, d);
  // Two layers of escapes: C++ turns the literal into "a \"b\"" with its backslashes, and the
  // command line then reads that as a "b".
  EXPECT_TRUE(MGlobal::executeCommand("quilTestResult -string \"a \\\"b\\\"\"", s));
  EXPECT_EQ(MString("a \"b\""), s);
  // Short and long names of one flag are mixed, and the uses must still come back as one list in
  // the order written.
  EXPECT_TRUE(MGlobal::executeCommand("quilTestResult -is 1 -ints 2 -is -3", is));
  EXPECT_EQ((std::vector<int>{1, 2, -3}), (std::vector<int>{is[0], is[1], is[2]}));
  EXPECT_TRUE(MGlobal::executeCommand("quilTestResult -ss x -strings \"y z\"", ss));
  ASSERT_EQ(2u, ss.length());
  EXPECT_EQ(MString("y z"), ss[1]);
  EXPECT_TRUE(MGlobal::executeCommand("quilTestSum 2 40", i));
  EXPECT_EQ(42, i);
  // The same integer result asked for as text, so the host has to convert it.
  EXPECT_EQ(MString("42"), MGlobal::executeCommandStringResult("quilTestSum 2 40"));
  // A list is not one integer; a line that fails gives no result, though a command before the failure set one.
  EXPECT_FALSE(MGlobal::executeCommand("quilTestResult -is 1", i));
  // A marker value: the first command of the line computes 3, and i must still be -1 afterwards
  // because the second command is unknown.
  i = -1;
  EXPECT_FALSE(MGlobal::executeCommand("quilTestSum 1 2; nothing", i));
  EXPECT_EQ(-1, i);
}

struct RefusedCall {
  const char* name;
  const char* line;
  const char* error;  // found in the error line
};

void PrintTo(const RefusedCall& c, std::ostream* os) { *os << c.name; }

// Most rows are stopped by the syntax before the command touches a plug. The last three parse
// correctly and fail in the command's own code, which words their errors. A repeated object counts
// twice, so probeDeformer1 probeDeformer1 exceeds the limit of 1. The -e flag is unknown because
// the syntax enables query but not edit.
const RefusedCall kRefused[] = {
    {"UnknownFlag", "quilTestSet -bogus 1 probeDeformer1", "quilTestSet: Invalid flag: -bogus"},
    {"EditFlagNotEnabled", "quilTestSet -e -at whole -v 1 probeDeformer1", "Invalid flag: -e"},
    {"MissingObject", "quilTestSet -at whole -v 1 nobody", "quilTestSet: No object matches name: nobody"},
    {"NoObjectAndNoSelection", "quilTestSet -at whole -v 1", "needs at least 1 object(s), it was given 0"},
    {"TooManyObjects", "quilTestSet -at whole -v 1 probeDeformer1 probeDeformer1", "at most 1 object(s)"},
    {"FlagArgumentOfTheWrongType", "quilTestSet -at whole -v abc probeDeformer1",
     "Invalid argument 1 of flag -v, 'abc': expected double"},
    {"IntegerFlagGivenADecimal", "quilTestSet -at list -ix 1.5 -v 1 probeDeformer1", "expected int"},
    {"FlagWithoutItsArgument", "quilTestSet probeDeformer1 -v 1 -at", "Flag -at needs 1 argument(s), it has 0"},
    {"FlagUsedTwice", "quilTestSet -v 1 -v 2 -at whole probeDeformer1", "Flag -v can be used only once"},
    {"ArgumentOfTheWrongType", "quilTestSum 1 x", "Invalid argument 2, 'x': expected int"},
    {"MissingArgument", "quilTestSum 1", "Wrong number of arguments: expected 2, given 1"},
    {"AttributeOfTheWrongType", "quilTestSet -at probeMesh -v 1 probeDeformer1",
     "quilTestSet: probeDeformer1.probeMesh holds no number"},
    {"NoSuchAttribute", "quilTestSet -at nothing -v 1 probeDeformer1", "quilTestSet: no attribute nothing"},
    {"ObjectsThatAreNotPlugs", "quilTestConnect probeDeformer1 probeDeformer1", "both objects must be plugs"},
};

class CommandRefusalTest : public CommandTest, public testing::WithParamInterface<RefusedCall> {};

TEST_P(CommandRefusalTest, FailsWithItsErrorAndChangesNothing) {
  const RefusedCall& c = GetParam();
  EXPECT_FALSE(run(c.line));
  const auto errors = transcript.texts(HostEvent::Kind::Error);
  // Exactly one error line is wanted, so a failure must not be reported a second time on its way
  // up.
  ASSERT_EQ(1u, errors.size());
  EXPECT_NE(std::string::npos, errors[0].find(c.error)) << errors[0];
  // 7 is the value whole starts with, so a refused line that had already written its number would
  // be caught here.
  EXPECT_EQ(7.0, number(node, "whole"));
  EXPECT_EQ(0u, session.undoableCount());
}

INSTANTIATE_TEST_SUITE_P(Calls, CommandRefusalTest, testing::ValuesIn(kRefused), CaseName());

}  // namespace
