// Out-of-line key functions, so that each polymorphic host class has one
// vtable and one type_info across the libraries and the modules.
#include <maya/MDagModifier.h>
#include <maya/MEvaluationNode.h>
#include <maya/MExternalContentInfoTable.h>
#include <maya/MExternalContentLocationTable.h>

MDagModifier::~MDagModifier() = default;
MEvaluationNode::~MEvaluationNode() = default;
MExternalContentInfoTable::~MExternalContentInfoTable() = default;
MExternalContentLocationTable::~MExternalContentLocationTable() = default;
