#pragma once
// A session with the tools module loaded by name, and a quilMorph node whose meshes come from shapes:
// BASE (5 x 5 vertices) deformed into OUT, PRE (4 x 4) on preMesh and TARGET, PRE one unit up, on inMesh.
#include <gtest/gtest.h>
#include <maya/MGlobal.h>
#include <maya/MIntArray.h>
#include <maya/MStringArray.h>
#include <quilhost/session.h>

#include <string>
#include <vector>

#include "tests/support/meshes.h"

class BindCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string path = QUIL_PLUGIN_PATH;
    session.setModuleFolder(path.substr(0, path.rfind('/')));
    MStringArray loaded;
    ASSERT_TRUE(MGlobal::executeCommand("loadPlugin -quiet quilMorphTools", loaded));
    node = makeNode("base", testmesh::grid(4, 4, 0.05f, 0.05f, 0.95f, 0.95f));
    transcript.clear();
  }

  /// A quilMorph node deforming a new shape NAME into NAMEOut, with shapes NAMEPre and NAMETarget.
  MObject makeNode(const std::string& name, quil::Mesh base, quil::Mesh pre = testmesh::grid(3, 3)) {
    MObject n = session.createNode("quilMorph", error);
    EXPECT_FALSE(n.isNull()) << error;
    const std::string nodeName = "quilMorph" + std::to_string(++nodes);
    const quil::Mesh target = testmesh::moved(pre, 0.0, 0.0, 1.0);
    EXPECT_FALSE(session.createMeshShape(name, std::move(base), error).isNull()) << error;
    EXPECT_FALSE(session.createMeshShape(name + "Out", quil::Mesh(), error).isNull()) << error;
    EXPECT_FALSE(session.createMeshShape(name + "Pre", std::move(pre), error).isNull()) << error;
    EXPECT_FALSE(session.createMeshShape(name + "Target", target, error).isNull()) << error;
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {name + "Shape.outMesh", nodeName + ".input[0].inputGeometry"},
             {nodeName + ".outputGeometry[0]", name + "OutShape.inMesh"},
             {name + "PreShape.outMesh", nodeName + ".preMesh"},
             {name + "TargetShape.outMesh", nodeName + ".inMesh"}}) {
      EXPECT_TRUE(session.connectAttr(from, to, error)) << from << " " << error;
    }
    return n;
  }

  /// Runs a line with undo enabled.
  bool run(const std::string& line) { return MGlobal::executeCommand(line.c_str(), false, true); }

  /// points, bound, unbound, bound to one vertex
  std::vector<int> summary(const std::string& nodeName = "quilMorph1") {
    MIntArray result;
    EXPECT_TRUE(MGlobal::executeCommand(("quilMorphBind -query -summary " + nodeName).c_str(), result));
    std::vector<int> out;
    for (unsigned int i = 0; i < result.length(); ++i) out.push_back(result[i]);
    return out;
  }

  /// The six stored arrays, one after the other, as (logical index, value) pairs.
  std::vector<std::vector<std::pair<uint32_t, double>>> arrays(const MObject& of) {
    std::vector<std::vector<std::pair<uint32_t, double>>> out;
    for (const char* a : {"pointsA", "pointsB", "pointsC", "weightsA", "weightsB", "weightsC"}) {
      std::vector<uint32_t> logical;
      std::vector<double> values;
      session.getArray(of, a, logical, values);
      out.emplace_back();
      for (size_t i = 0; i < logical.size(); ++i) out.back().emplace_back(logical[i], values[i]);
    }
    return out;
  }

  /// Evaluates the node's output and gives its points.
  std::vector<double> evaluated(const MObject& of) {
    EXPECT_TRUE(session.evaluate(of, 0));
    return session.outputPoints(of, 0);
  }

  std::vector<std::string> infos() const { return transcript.texts(quilhost::HostEvent::Kind::Info); }
  std::vector<std::string> errors() const { return transcript.texts(quilhost::HostEvent::Kind::Error); }

  /// A file path in the test's own temporary folder.
  std::string file(const std::string& name) const { return testing::TempDir() + "/bindCommand_" + name; }

  quilhost::Session session;
  quilhost::Transcript transcript{session};
  std::string error;
  MObject node;
  int nodes = 0;
};

/// The six lines a node prints when it loads its stored binding.
inline const std::vector<std::string> kLoadingLines{"Reading pointsA..", "Reading pointsB..", "Reading pointsC..",
                                                    "Reading Lengths..", "Reading Lengths..", "Reading Lengths.."};
