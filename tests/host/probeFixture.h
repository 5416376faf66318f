#pragma once
// A fresh session with the probe type registered and one probe node.
#include <gtest/gtest.h>
#include <maya/MDataBlock.h>
#include <maya/MObject.h>
#include <quilhost/hostAccess.h>
#include <quilhost/session.h>

#include <string>

#include "tests/host/probeDeformer.h"

/// Session, transcript and one probe node, made anew for every test.
class ProbeTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(registerProbe(session, error)) << error;
    node = session.createNode(ProbeDeformer::kTypeName, error);
    ASSERT_FALSE(node.isNull()) << error;
  }
  void TearDown() override { ProbeDeformer::onDeform = nullptr; }

  /// The node's data block, as the host hands it to the node.
  MDataBlock block() { return quilhost::HostAccess::dataBlock(*session.userNode(node)); }

  quilhost::Session session;
  quilhost::Transcript transcript{session};
  MObject node;
  std::string error;
};

/// ProbeTest with a table of cases.
template <class Case>
class ProbeCaseTest : public ProbeTest, public testing::WithParamInterface<Case> {};

/// Names a table case after its `name` field.
struct CaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return info.param.name;
  }
};
