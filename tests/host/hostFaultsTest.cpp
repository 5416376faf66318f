// Faults the stand-in host once let through: calls on a deleted node, module
// files that never end or claim more than they hold, and numbers read into a
// narrower integer than they fit.
#include <elf.h>
#include <gtest/gtest.h>
#include <maya/MPlug.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <thread>
#include <vector>

#include "tests/support/meshes.h"
#include "tests/host/probeFixture.h"

namespace {

// Feeds the host requests it must turn down or convert in a defined way. One test deletes a node
// and goes on using its handle; a table reads large or non-numeric values as int and short through
// both plug and data handle; another offers files that are not loadable modules. Loading runs in a
// child process with a time limit, so a reader that never ends fails its test instead of hanging
// the whole run.
TEST_F(ProbeTest, CallsOnADeletedNodeFailWithoutTouchingIt) {
  ASSERT_TRUE(session.connectMesh(node, "probeMesh", testmesh::grid(1, 1), error)) << error;
  session.deleteNode(node);
  EXPECT_FALSE(session.connectMesh(node, "probeMesh", testmesh::grid(1, 1), error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(session.disconnect(node, "probeMesh"));
  EXPECT_FALSE(session.isConnected(node, "probeMesh"));
  EXPECT_FALSE(session.setInputGeometry(node, 0, testmesh::grid(1, 1), error));
  EXPECT_FALSE(session.setNumber(node, "ratio", 1.0));
  EXPECT_EQ(MStatus::kInvalidParameter, session.evaluate(node, 0).statusCode());
  EXPECT_EQ(nullptr, session.userNode(node));
}

// Wrapping keeps the low bits. 1e10 - 2 x 4294967296 = 1410065408 as an int, and the low 16 bits
// of that give -7168 as a short. 1e10 fits a float exactly, so storing it in ratio does not
// disturb the numbers. In range, the fraction is dropped toward zero: -3.75 reads as -3.
struct NarrowReadCase {
  const char* name;
  const char* attribute;
  double stored;
  int asInt;
  short asShort;
};

void PrintTo(const NarrowReadCase& c, std::ostream* os) { *os << c.name; }

// Out of range, a read wraps as the integer storage does; what is no number reads as 0.
const NarrowReadCase kNarrowReads[] = {
    {"FloatAboveIntRange", "ratio", 1e10, 1410065408, -7168},
    {"FloatBelowIntRange", "ratio", -1e10, -1410065408, 7168},
    {"FloatNaN", "ratio", std::numeric_limits<double>::quiet_NaN(), 0, 0},
    {"FloatInfinity", "ratio", std::numeric_limits<double>::infinity(), 0, 0},
    {"IntAboveShortRange", "whole", 40000.0, 40000, -25536},
    {"InRange", "ratio", -3.75, -3, -3},
};

using NarrowReadTest = ProbeCaseTest<NarrowReadCase>;

TEST_P(NarrowReadTest, PlugAndDataHandleWrapTheNumber) {
  const NarrowReadCase& c = GetParam();
  ASSERT_TRUE(session.setNumber(node, c.attribute, c.stored));
  const MObject& attribute = std::string(c.attribute) == "ratio" ? ProbeDeformer::ratio : ProbeDeformer::whole;
  MPlug plug(node, attribute);
  // Starting from 1, which no row expects, shows that getValue really wrote the result, above all
  // where 0 is expected.
  int asInt = 1;
  short asShort = 1;
  ASSERT_TRUE(plug.getValue(asInt));
  ASSERT_TRUE(plug.getValue(asShort));
  EXPECT_EQ(c.asInt, asInt);
  EXPECT_EQ(c.asShort, asShort);
  MDataBlock data = block();
  EXPECT_EQ(c.asInt, data.inputValue(attribute).asInt());
  EXPECT_EQ(c.asShort, data.inputValue(attribute).asShort());
}

INSTANTIATE_TEST_SUITE_P(Host, NarrowReadTest, testing::ValuesIn(kNarrowReads), CaseName());

/// Whether the work ends within the time, run in a child process that is killed otherwise.
bool endsWithin(std::chrono::seconds limit, const std::function<bool()>& work, bool& result) {
  // The child has its own copy of memory, so nothing work changes is seen here; the answer comes
  // back only through the exit code.
  const pid_t child = fork();
  if (child < 0) return false;
  // _exit skips the exit handlers and buffered output copied from the parent, which would
  // otherwise run or be printed twice.
  if (child == 0) _exit(work() ? 0 : 1);
  const auto until = std::chrono::steady_clock::now() + limit;
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child still runs, so the loop can look at the clock
  // between polls.
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(child, SIGKILL);
      // After the kill, this wait collects the child so that no zombie stays behind; result is
      // left as the caller set it.
      waitpid(child, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  result = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // A child ended by a signal did not finish its work, so a crash returns false just as a timeout
  // does.
  return WIFEXITED(status);
}

// The process id keeps test processes running at the same time from writing to one another's file.
std::string scratchFile(const char* name) { return testing::TempDir() + "/" + name + std::to_string(getpid()); }

/// The level's module with the size of its dynamic symbol table made far larger than the file,
/// and without an MApiVersion symbol, so that a reader walks the whole claimed table.
std::string moduleWithHugeSymbolTable() {
  std::ifstream in(QUIL_PLUGIN_PATH, std::ios::binary);
  std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const char name[] = "MApiVersion";
  // The array includes its closing zero, so only strings ending in this name match. Overwriting
  // the first letter keeps all offsets in the file and also stops the next search from finding the
  // same place again.
  for (auto at = file.begin(); (at = std::search(at, file.end(), name, name + sizeof name)) != file.end();) *at = 'X';
  Elf64_Ehdr eh;
  // Headers are copied out and back with memcpy because the byte buffer promises no alignment for
  // these structs.
  std::memcpy(&eh, file.data(), sizeof eh);
  for (size_t i = 0; i < eh.e_shnum; ++i) {
    Elf64_Shdr sh;
    const size_t at = eh.e_shoff + i * sizeof sh;
    std::memcpy(&sh, file.data() + at, sizeof sh);
    if (sh.sh_type != SHT_DYNSYM) continue;
    // This is 2^64 - 4097, so adding a section offset above 4096 to it wraps around 64 bits to a
    // small number.
    sh.sh_size = ~uint64_t{0} - 4096;
    std::memcpy(file.data() + at, &sh, sizeof sh);
  }
  const std::string path = scratchFile("hugeSymbols.so");
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
  return path;
}

/// The level's module with the bytes of its MApiVersion, and all that follows them up to the section
/// headers, made one long run of digits.
std::string moduleWithLongApiVersion() {
  std::ifstream in(QUIL_PLUGIN_PATH, std::ios::binary);
  std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Elf64_Ehdr eh;
  std::memcpy(&eh, file.data(), sizeof eh);
  std::vector<Elf64_Shdr> sections(eh.e_shnum);
  std::memcpy(sections.data(), file.data() + eh.e_shoff, sections.size() * sizeof(Elf64_Shdr));
  for (const Elf64_Shdr& symtab : sections) {
    if (symtab.sh_type != SHT_DYNSYM) continue;
    const char* names = file.data() + sections[symtab.sh_link].sh_offset;
    for (size_t off = 0; off + sizeof(Elf64_Sym) <= symtab.sh_size; off += sizeof(Elf64_Sym)) {
      Elf64_Sym sym;
      std::memcpy(&sym, file.data() + symtab.sh_offset + off, sizeof sym);
      if (std::strcmp(names + sym.st_name, "MApiVersion") != 0 || sym.st_shndx >= sections.size()) continue;
      const Elf64_Shdr& holder = sections[sym.st_shndx];
      const size_t at = holder.sh_offset + (sym.st_value - holder.sh_addr);
      // Up to the section headers, which the linker puts last.
      const size_t end = std::max<size_t>(at, eh.e_shoff);
      sym.st_size = end - at;
      std::memcpy(file.data() + symtab.sh_offset + off, &sym, sizeof sym);
      std::fill(file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(end), '9');
      break;
    }
  }
  const std::string path = scratchFile("longVersion.so");
  std::ofstream(path, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
  return path;
}

TEST(ModuleLevelTest, ALongLevelIsNamedCutShort) {
  const std::string path = moduleWithLongApiVersion();
  quilhost::Session session;
  std::string error;
  EXPECT_FALSE(session.loadModule(path, error));
  EXPECT_NE(std::string::npos, error.find("API level '" + std::string(40, '9') + "...', this host"))
      << error.substr(0, 300);
  EXPECT_LT(error.size(), path.size() + 200);
  std::remove(path.c_str());
}

struct ModuleFileCase {
  const char* name;
  // A function, not a string, so the altered module is written only when its case runs, not while
  // the table is built.
  std::function<std::string()> path;
};

void PrintTo(const ModuleFileCase& c, std::ostream* os) { *os << c.name; }

const ModuleFileCase kUnreadableModules[] = {
    {"EndlessDevice", [] { return std::string("/dev/zero"); }},
    {"Directory", [] { return testing::TempDir(); }},
    {"SymbolTableLargerThanTheFile", moduleWithHugeSymbolTable},
};

class UnreadableModuleTest : public testing::TestWithParam<ModuleFileCase> {};

TEST_P(UnreadableModuleTest, IsRefusedPromptly) {
  const std::string path = GetParam().path();
  bool loaded = true;
  ASSERT_TRUE(endsWithin(
      std::chrono::seconds(20),
      [&] {
        quilhost::Session session;
        std::string error;
        return session.loadModule(path, error) || error.empty();
      },
      loaded))
      << "reading " << path << " did not end";
  EXPECT_FALSE(loaded);
  if (path.rfind(testing::TempDir(), 0) == 0 && path != testing::TempDir()) std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Host, UnreadableModuleTest, testing::ValuesIn(kUnreadableModules),
                         [](const testing::TestParamInfo<ModuleFileCase>& p) { return std::string(p.param.name); });

}  // namespace
