// Paths that reach the host command's line as host strings: quotes, semicolons, backslashes and spaces
// pass as they are; a newline, which no host string carries, is refused before any work.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/cliFixture.h"

namespace {

using quil::test::exists;
using quil::test::readText;

// Runs bind and deform with file names full of characters that mean something in a host command
// line, and compares the results with those of plainly named files. Each awkward name is the stem
// of a binding, a report, an image and a mesh, and the binding written under it is read back by a
// later deform run. The second fixture covers the paths that are refused and a report sent to a
// stream. Apart from the image, which only has to exist, files are compared by content.
struct AwkwardName {
  const char* name;
  const char* file;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AwkwardName. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const AwkwardName& c, std::ostream* os) { *os << c.name; }

// As the file system sees them, "Backslash" is a, one backslash, b, two backslashes, so it also
// ends in one. In "Semicolon" the text after the first semicolon would be a command of its own if
// the string ended there.
const AwkwardName kNames[] = {
    {"Quote", "a\"b"},
    {"Semicolon", "a;quilMorphBind -m node quilMorph1;b"},
    {"Backslash", "a\\b\\\\"},
    {"Spaces", "a b  c"},
    {"AllOfThem", "x \"; \\\" y"},
};

class HostStringCliTest : public quil::test::CliFixture, public testing::WithParamInterface<AwkwardName> {};

TEST_P(HostStringCliTest, BindAndDeformWriteAndReadTheNamedFiles) {
  const std::string stem = GetParam().file;
  auto plain = run(bindArgs("plain.qmb"), {"--method", "faces", "--report", path("plain.csv")});
  ASSERT_EQ(0, plain.exitCode) << plain.err;
  auto bound = run(bindArgs(stem + ".qmb"),
                   {"--method", "faces", "--report", path(stem + ".csv"), "--report-image", path(stem + ".png")});
  ASSERT_EQ(0, bound.exitCode) << bound.err;
  // Equal although only this run asks for an image: the summary depends neither on the file names
  // nor on the image.
  EXPECT_EQ(plain.out, bound.out);
  EXPECT_EQ(readText(path("plain.qmb")), readText(path(stem + ".qmb")));
  EXPECT_EQ(readText(path("plain.csv")), readText(path(stem + ".csv")));
  EXPECT_TRUE(exists(path(stem + ".png")));

  auto direct = run(deformArgs("direct.obj"), {"--method", "faces"});
  ASSERT_EQ(0, direct.exitCode) << direct.err;
  // No method is given here: the binding by faces comes from the file, and the result must match
  // the direct run that searched by faces itself.
  auto reused = run(deformArgs(stem + ".obj"), {"--binding", path(stem + ".qmb")});
  ASSERT_EQ(0, reused.exitCode) << reused.err;
  EXPECT_EQ(readText(path("direct.obj")), readText(path(stem + ".obj")));
}

INSTANTIATE_TEST_SUITE_P(Names, HostStringCliTest, testing::ValuesIn(kNames),
                         [](const auto& c) { return std::string(c.param.name); });

// Paths the tool gives the host command.
class CommandPathCliTest : public quil::test::CliFixture {};

TEST_F(CommandPathCliTest, IsRefusedBeforeAnyWork) {
  const std::string bad = path("a\nb");
  // Each entry pairs a full argument list with the option that the error must name. "--report" is
  // tried with bind, the other two with deform.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {[&] {
         auto a = bindArgs("x.qmb");
         a.insert(a.end(), {"--method", "faces", "--report", bad});
         return a;
       }(),
       "--report"},
      {[&] {
         auto a = deformArgs("x.obj");
         a.insert(a.end(), {"--binding", bad});
         return a;
       }(),
       "--binding"},
      {[&] {
         auto a = deformArgs("x.obj");
         a.insert(a.end(), {"--report-image", bad});
         return a;
       }(),
       "--report-image"},
  };
  for (const auto& [args, option] : cases) {
    auto r = run(args);
    EXPECT_EQ(2, r.exitCode) << option;
    // The whole error stream is compared, so any further line from the host or the tool fails the
    // test.
    EXPECT_EQ("quilmorph: error: " + option + ": the path holds a newline, which a host command line cannot carry\n",
              r.err);
    EXPECT_FALSE(exists(path("x.qmb")));
    EXPECT_FALSE(exists(path("x.obj")));
  }
}

}  // namespace

namespace {

// A report bound for a stream: the host command writes a temporary file, which the run hands on at commit.
TEST_F(CommandPathCliTest, AReportToAStreamReachesIt) {
  // Both runs are quiet, since the tool's own lines would otherwise mix with the report on
  // standard output.
  auto file = run(bindArgs("f.qmb"), {"--method", "faces", "--report", path("f.csv"), "--quiet"});
  ASSERT_EQ(0, file.exitCode) << file.err;
  auto stream = run(bindArgs("s.qmb"), {"--method", "faces", "--report", "/dev/stdout", "--quiet"});
  ASSERT_EQ(0, stream.exitCode) << stream.err;
  EXPECT_EQ(readText(path("f.csv")), stream.out);
}

}  // namespace
