// The module as the host sees it: what loading and unloading register and
// report, the refusal of the other level's build, and the module's exports.
#include <dlfcn.h>
#include <gtest/gtest.h>
#define MNoVersionString  // not a module: it exports no API level
#include <maya/MFnPlugin.h>
#include <maya/MTypes.h>
#include <quilhost/session.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "node/quilMorphDeformer.h"

namespace {

using Kind = quilhost::HostEvent::Kind;

// Loads built modules into a host session and checks what they register, print and export. Most
// tests pair a Session with a Transcript: the session performs the load or unload and keeps the
// entry point's status, and the transcript holds what was printed or sent as commands meanwhile.
// Failures are provoked by a type registered beforehand, by a node still in use or by failCall,
// and several tests then repeat the step to show that the session can go on. The export tests
// bypass the session and read the file with nm or dlopen.
struct ModuleCase {
  const char* name;
  const char* path;
};

void PrintTo(const ModuleCase& c, std::ostream* os) { *os << c.name; }

// Both builds have to behave alike, so every ThisLevelModuleTest runs once for each.
const ModuleCase kThisLevel[] = {{"Fast", QUIL_PLUGIN_PATH}, {"Reference", QUIL_REFERENCE_PLUGIN_PATH}};

class ThisLevelModuleTest : public testing::TestWithParam<ModuleCase> {};

TEST_P(ThisLevelModuleTest, LoadRegistersTheTypeAndUnloadRemovesIt) {
  quilhost::Session session;
  quilhost::Transcript transcript(session);
  std::string error;
  ASSERT_TRUE(session.loadModule(GetParam().path, error)) << error;
  EXPECT_EQ(MStatus::kSuccess, session.lastEntryStatus().statusCode());
  EXPECT_TRUE(session.typeRegistered("quilMorph"));
  // The module writes nothing of its own; the one event is the paint command.
  EXPECT_EQ(1u, transcript.events().size());
  EXPECT_EQ(Kind::Command, transcript.events().at(0).kind);

  MObject node = session.createNode("quilMorph", error);
  ASSERT_FALSE(node.isNull()) << error;
  EXPECT_EQ(MPxNode::kDeformerNode, session.userNode(node)->type());
  // Maya's binary scenes identify a node's type by this number, so changing it would keep saved
  // files from finding the type.
  EXPECT_EQ(826u, session.userNode(node)->typeId().id());
  // Has to come before the unloading, which fails as long as a node of the type exists.
  session.deleteNode(node);

  ASSERT_TRUE(session.unloadModule(GetParam().path, error)) << error;
  EXPECT_EQ(MStatus::kSuccess, session.lastEntryStatus().statusCode());
  EXPECT_FALSE(session.typeRegistered("quilMorph"));
  EXPECT_TRUE(transcript.texts(Kind::Stderr).empty());
}

TEST_P(ThisLevelModuleTest, LoadsAgainAfterUnloading) {
  quilhost::Session session;
  std::string error;
  ASSERT_TRUE(session.loadModule(GetParam().path, error)) << error;
  ASSERT_TRUE(session.unloadModule(GetParam().path, error)) << error;
  // Registering a name already in use fails, so this succeeds only if the unloading removed the
  // type completely.
  ASSERT_TRUE(session.loadModule(GetParam().path, error)) << error;
  EXPECT_TRUE(session.typeRegistered("quilMorph"));
  EXPECT_FALSE(session.createNode("quilMorph", error).isNull()) << error;
}

TEST_P(ThisLevelModuleTest, RegisteringTheTypeTwiceFails) {
  quilhost::Session session;
  quilhost::Transcript transcript(session);
  MObject plugin = session.pluginObject("nodeLinkedIn");
  MFnPlugin fn(plugin, "Velunder", "1.0", "Any");
  // Registers the copy of the class linked into this test under a plugin object of its own, so the
  // module's registration meets a name already taken.
  ASSERT_TRUE(fn.registerNode(quilMorphDeformer::typeName, quilMorphDeformer::id, quilMorphDeformer::creator,
                              quilMorphDeformer::initialize, MPxNode::kDeformerNode));
  // Drops whatever the first registration recorded, leaving only what the module's load prints.
  transcript.clear();

  std::string error;
  EXPECT_FALSE(session.loadModule(GetParam().path, error));
  EXPECT_FALSE(error.empty());
  // The entry point itself has to return the failure; printing it would not be enough to make the
  // host refuse the module.
  EXPECT_EQ(MStatus::kFailure, session.lastEntryStatus().statusCode());
  EXPECT_EQ((std::vector<std::string>{"registerNode failed: (kFailure): Unexpected Internal Failure"}),
            transcript.texts(Kind::Stderr));
  // The paint command seen after a successful load is not sent when registration fails.
  EXPECT_TRUE(transcript.texts(Kind::Command).empty());
  // The type registered first stays.
  EXPECT_TRUE(session.typeRegistered("quilMorph"));
  EXPECT_FALSE(session.createNode("quilMorph", error).isNull()) << error;
}

TEST_P(ThisLevelModuleTest, RefusedRegistrationIsReported) {
  quilhost::Session session;
  quilhost::Transcript transcript(session);
  // Makes the host turn down the registration although the name is free, which separates this case
  // from a type registered twice.
  session.failCall(quilhost::HostCall::RegisterNode);
  std::string error;
  EXPECT_FALSE(session.loadModule(GetParam().path, error));
  EXPECT_EQ(MStatus::kFailure, session.lastEntryStatus().statusCode());
  EXPECT_EQ((std::vector<std::string>{"registerNode failed: (kFailure): Unexpected Internal Failure"}),
            transcript.texts(Kind::Stderr));
  EXPECT_FALSE(session.typeRegistered("quilMorph"));
}

TEST_P(ThisLevelModuleTest, UnloadFailsWhileANodeOfTheTypeExists) {
  quilhost::Session session;
  quilhost::Transcript transcript(session);
  std::string error;
  ASSERT_TRUE(session.loadModule(GetParam().path, error)) << error;
  MObject node = session.createNode("quilMorph", error);
  ASSERT_FALSE(node.isNull()) << error;

  // The node is still there, so deregistration fails and the module remains loaded with its type.
  EXPECT_FALSE(session.unloadModule(GetParam().path, error));
  EXPECT_EQ(MStatus::kFailure, session.lastEntryStatus().statusCode());
  EXPECT_EQ((std::vector<std::string>{"deregisterNode failed: (kFailure): Unexpected Internal Failure"}),
            transcript.texts(Kind::Stderr));
  EXPECT_TRUE(session.typeRegistered("quilMorph"));

  session.deleteNode(node);
  // The line from the failed attempt would otherwise break the check that the second one prints
  // nothing.
  transcript.clear();
  EXPECT_TRUE(session.unloadModule(GetParam().path, error)) << error;
  EXPECT_TRUE(transcript.texts(Kind::Stderr).empty());
  EXPECT_FALSE(session.typeRegistered("quilMorph"));
}

TEST_P(ThisLevelModuleTest, RefusedDeregistrationIsReported) {
  quilhost::Session session;
  quilhost::Transcript transcript(session);
  std::string error;
  ASSERT_TRUE(session.loadModule(GetParam().path, error)) << error;
  // The refusal holds for one call: the second unloading below goes through without lifting it.
  session.failCall(quilhost::HostCall::DeregisterNode, "", 1);
  EXPECT_FALSE(session.unloadModule(GetParam().path, error));
  EXPECT_EQ((std::vector<std::string>{"deregisterNode failed: (kFailure): Unexpected Internal Failure"}),
            transcript.texts(Kind::Stderr));
  // After a failed unloading the module must still be known to the session, so that it can be
  // tried again.
  EXPECT_TRUE(session.unloadModule(GetParam().path, error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Module, ThisLevelModuleTest, testing::ValuesIn(kThisLevel),
                         [](const testing::TestParamInfo<ModuleCase>& p) { return std::string(p.param.name); });

TEST(OtherLevelModuleTest, IsRefusedWithBothLevelsNamed) {
  quilhost::Session session;
  quilhost::Transcript transcript(session);
  const std::string here = quilhost::Session::apiLevel();
  // A build for 201600 is offered the 201502 module; a build for any other level is offered the
  // 201600 one.
  const std::string other = here == "201600" ? "201502" : "201600";
  std::string error;
  EXPECT_FALSE(session.loadModule(QUIL_OTHER_PLUGIN_PATH, error));
  EXPECT_NE(std::string::npos, error.find(other)) << error;
  EXPECT_NE(std::string::npos, error.find(here)) << error;
  EXPECT_FALSE(session.typeRegistered("quilMorph"));
  // No output and no command: the module is turned down before its entry point does anything.
  EXPECT_TRUE(transcript.events().empty());

  // The refusal leaves the session able to load its own level's module.
  EXPECT_TRUE(session.loadModule(QUIL_PLUGIN_PATH, error)) << error;
}

TEST(ModuleFileTest, MissingFileIsRefused) {
  quilhost::Session session;
  std::string error;
  // A path beside the real module, so the folder exists and only the file is absent.
  EXPECT_FALSE(session.loadModule(std::string(QUIL_PLUGIN_PATH) + ".missing", error));
  EXPECT_FALSE(error.empty());
}

/// The defined dynamic symbols of a file, by name with nm's size column; false when nm cannot run.
bool definedSymbols(const std::string& path, std::set<std::string>& names, std::string& sizeOfVersion) {
  // With -D nm lists the dynamic symbols, which are the ones a loader can look up, and -S adds the
  // size column. The quotes keep a path with spaces in one piece.
  const std::string command = "nm -D -S --defined-only '" + path + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    std::istringstream fields(line);
    std::string address, size, kind, name;
    fields >> address >> size >> kind >> name;
    // Four fields are expected, as in "address size D MApiVersion". Without a size, "address T
    // initializePlugin" puts T into size and the name into kind and leaves name empty, so the
    // values move one place along.
    if (name.empty()) {  // no size column
      name = kind;
      kind = size;
      size.clear();
    }
    names.insert(name);
    // Kept as nm's hex text, with its leading zeros, and compared in that form.
    if (name == "MApiVersion") sizeOfVersion = size;
  }
  // The exit status arrives only on closing. It is not 0 when nm fails, so a partial list is never
  // reported as a good one.
  return pclose(pipe) == 0;
}

struct ExportCase {
  const char* name;
  const char* path;
  // Decides which set of names is expected and how long the version text is; it can differ from
  // the level this test is built for.
  long long level;
};

void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.name; }

const ExportCase kExportCases[] = {{"Fast", QUIL_PLUGIN_PATH, MAYA_API_VERSION},
                                   {"Reference", QUIL_REFERENCE_PLUGIN_PATH, MAYA_API_VERSION},
                                   {"OtherLevel", QUIL_OTHER_PLUGIN_PATH, QUIL_OTHER_PLUGIN_LEVEL},
                                   {"Tools", QUIL_TOOLS_PLUGIN_PATH, MAYA_API_VERSION}};

/// What a module of this level exports: the names its host looks up, from 20240000 on the entry
/// points' C++ names and the signature item.
std::set<std::string> exportsOfLevel(long long level) {
  // Below this level the entry points have plain C names. From it on they are mangled C++ names:
  // 16 is the length of initializePlugin, and the rest spells an argument of type
  // Autodesk::Maya::OpenMaya20240000::MObject. The namespace is written out, so a level with
  // another one needs names of its own.
  if (level < 20240000) return {"MApiVersion", "initializePlugin", "uninitializePlugin"};
  return {"ADSK_PLUGIN_SIGNATURE", "MApiVersion", "_Z16initializePluginN8Autodesk4Maya16OpenMaya202400007MObjectE",
          "_Z18uninitializePluginN8Autodesk4Maya16OpenMaya202400007MObjectE"};
}

class ModuleExportTest : public testing::TestWithParam<ExportCase> {};

TEST_P(ModuleExportTest, ExportsTheEntryPointsAndTheVersionOnly) {
  // Without nm there is nothing to compare, so the case is skipped and does not count as a
  // failure.
  if (std::system("command -v nm > /dev/null 2>&1") != 0) GTEST_SKIP() << "nm is not installed";
  std::set<std::string> names;
  // Sixteen hex digits as nm prints them: 201600 takes six characters and a NUL, so 7, and
  // 20240000 takes eight and a NUL, so 9.
  std::string versionSize;
  ASSERT_TRUE(definedSymbols(GetParam().path, names, versionSize)) << GetParam().path;
  // The sets must be equal, so a helper or library symbol that becomes visible fails the test just
  // as a missing entry point does.
  EXPECT_EQ(exportsOfLevel(GetParam().level), names);
  // The level's digits and a NUL.
  EXPECT_EQ(GetParam().level < 20240000 ? "0000000000000007" : "0000000000000009", versionSize);
}

INSTANTIATE_TEST_SUITE_P(Module, ModuleExportTest, testing::ValuesIn(kExportCases),
                         [](const testing::TestParamInfo<ExportCase>& p) { return std::string(p.param.name); });

TEST(ModuleVersionTest, HoldsThisLevelAndATerminatingNul) {
  quilhost::Session session;
  // Opened without the host, so no entry point runs. RTLD_LOCAL keeps the module's symbols from
  // being used to resolve those of libraries loaded later.
  void* handle = dlopen(QUIL_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, handle) << dlerror();
  const auto* version = static_cast<const char*>(dlsym(handle, "MApiVersion"));
  ASSERT_NE(nullptr, version);
  const std::string level = quilhost::Session::apiLevel();
  // One byte more than the text is compared, which takes in the NUL: 7 bytes for a level of six
  // digits.
  EXPECT_EQ(0, std::memcmp(level.c_str(), version, level.size() + 1));
  EXPECT_EQ(level, std::string(version));
  dlclose(handle);
}

#if MAYA_API_VERSION >= 20240000
// Modules of entry points that do nothing, with their own version item: the one signed loads, the
// unsigned one is refused before its entry points run.
TEST(ModuleSignatureTest, ModuleWithoutTheSignatureItemIsRefused) {
  quilhost::Session session;
  quilhost::Transcript transcript(session);
  std::string error;
  EXPECT_TRUE(session.loadModule(QUIL_SIGNED_FIXTURE_PATH, error)) << error;
  // Tried in the session that has just taken the signed module, so a general failure to load such
  // fixtures is ruled out.
  EXPECT_FALSE(session.loadModule(QUIL_UNSIGNED_FIXTURE_PATH, error));
  EXPECT_NE(std::string::npos, error.find("ADSK_PLUGIN_SIGNATURE")) << error;
  // Only the signed module's entry point ran.
  EXPECT_EQ((std::vector<std::string>{"initializePlugin"}), transcript.texts(Kind::Stdout));
}

TEST(ModuleSignatureTest, ThisLevelsModuleCarriesAPlaceholderOf128Bytes) {
  void* handle = dlopen(QUIL_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, handle) << dlerror();
  const auto* signature = static_cast<const char*>(dlsym(handle, "ADSK_PLUGIN_SIGNATURE"));
  ASSERT_NE(nullptr, signature);
  // strlen stops at the first NUL, so this also requires that none of the 128 bytes is NUL and
  // that one follows them.
  EXPECT_EQ(128u, std::strlen(signature));
  dlclose(handle);
}
#endif

}  // namespace
