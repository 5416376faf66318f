// mtllib lines written from another folder name the files they named from BASE's.
#include "tools/io/mtllibNames.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/io/objReader.h"
#include "tools/io/objWriter.h"

namespace {

// The mtllib line as read, the folders of the base and output files, and the line expected in the
// output.
struct NamesCase {
  const char* name;
  const char* line;
  const char* baseFolder;
  const char* outFolder;
  const char* written;
};

void PrintTo(const NamesCase& c, std::ostream* os) { *os << c.name; }

// In UpwardName, ../lib/scene.mtl seen from /work/shot/in/deep is /work/shot/in/lib/scene.mtl,
// which from /work/shot/out becomes ../in/lib/scene.mtl. Blanks separate names on the line, so a
// name that would have to pass through "my shot" is kept as it stands. When both folders are the
// same the line is not even tidied, and blanks, comments and line ends around a changed name
// survive.
const NamesCase kNamesCases[] = {
    {"OutInSubfolder", "mtllib scene.mtl\n", "/work/shot", "/work/shot/out", "mtllib ../scene.mtl\n"},
    {"OutInParent", "mtllib scene.mtl\n", "/work/shot/in", "/work/shot", "mtllib in/scene.mtl\n"},
    {"OutBeside", "mtllib mats/scene.mtl\n", "/work/a", "/work/b", "mtllib ../a/mats/scene.mtl\n"},
    {"SameFolderKeepsTheLine", "mtllib ./mats/../scene.mtl\n", "/work/shot", "/work/shot",
     "mtllib ./mats/../scene.mtl\n"},
    {"UpwardName", "mtllib ../lib/scene.mtl\n", "/work/shot/in/deep", "/work/shot/out", "mtllib ../in/lib/scene.mtl\n"},
    {"AbsoluteKept", "mtllib /lib/scene.mtl\n", "/work/shot", "/work/shot/out", "mtllib /lib/scene.mtl\n"},
    {"SeveralNamesBlanksAndComment", "mtllib  a.mtl\t/lib/b.mtl c.mtl # kept as is\r\n", "/work/shot", "/work/shot/out",
     "mtllib  ../a.mtl\t/lib/b.mtl ../c.mtl # kept as is\r\n"},
    {"NameThatWouldHoldABlankKept", "mtllib scene.mtl\n", "/work/my shot", "/work/out", "mtllib scene.mtl\n"},
    {"NoNamesKept", "mtllib # none\n", "/work/shot", "/work/shot/out", "mtllib # none\n"},
};

class MtllibNamesTest : public testing::TestWithParam<NamesCase> {};

TEST_P(MtllibNamesTest, NameTheSameFilesFromOutsFolder) {
  const NamesCase& c = GetParam();
  // Lines after the mtllib line show that a replacement of another length leaves the following
  // text intact.
  const std::string rest = "v 0 0 0\nusemtl skin\n";
  quil::io::ObjMesh base;
  std::string error;
  ASSERT_TRUE(quil::io::parseObj(c.line + rest, "base.obj", base, error)) << error;
  const std::vector<quil::io::TextReplacement> names = quil::io::mtllibReplacements(base, c.baseFolder, c.outFolder);
  // The base's own positions go back in, so the mtllib line is the one place where the output may
  // differ from the input.
  EXPECT_EQ(c.written + rest,
            quil::io::writeObj(base, {.positions = base.positions, .normals = {}, .replacements = names}));
}

INSTANTIATE_TEST_SUITE_P(Cases, MtllibNamesTest, testing::ValuesIn(kNamesCases),
                         [](const testing::TestParamInfo<NamesCase>& test) { return std::string(test.param.name); });

}  // namespace
