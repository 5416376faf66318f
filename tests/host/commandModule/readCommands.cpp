/*
 * Reads the scene or its own arguments and hands back a result, changing nothing, so these
 * commands keep no modifier and define no undo. Between them they return integers, doubles,
 * strings and arrays of each, which lets the tests check how results reach the caller. The mesh
 * command evaluates a plug and works on the data it gives, while the members command starts from
 * the active selection and walks the outputs of the deformers in it.
 */
#include <maya/MArgDatabase.h>
#include <maya/MDagPath.h>
#include <maya/MDoubleArray.h>
#include <maya/MFloatArray.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnGeometryFilter.h>
#include <maya/MFnMesh.h>
#include <maya/MFnSet.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MGlobal.h>
#include <maya/MIntArray.h>
#include <maya/MItSelectionList.h>
#include <maya/MPlug.h>
#include <maya/MPointArray.h>
#include <maya/MSelectionList.h>
#include <maya/MStringArray.h>

#include "tests/host/commandModule/testCommands.h"

void* ResultCommand::creator() { return new ResultCommand; }

MSyntax ResultCommand::newSyntax() {
  MSyntax syntax;
  syntax.addFlag("-i", "-int", MSyntax::kLong);
  syntax.addFlag("-d", "-double", MSyntax::kDouble);
  syntax.addFlag("-s", "-string", MSyntax::kString);
  syntax.addFlag("-is", "-ints", MSyntax::kLong);
  syntax.addFlag("-ss", "-strings", MSyntax::kString);
  // Multi-use lets the flag be repeated on one line, each use carrying one argument; without it a
  // second use would be an error.
  syntax.makeFlagMultiUse("-ints");
  syntax.makeFlagMultiUse("-strings");
  return syntax;
}

MStatus ResultCommand::doIt(const MArgList& argList) {
  MStatus s;
  MArgDatabase args(syntax(), argList, &s);
  if (!s) return s;
  // Each setResult replaces the one before, so with several of these three flags the last one
  // tested wins: -int 5 -double 2.5 gives 2.5.
  if (args.isFlagSet("-int")) setResult(args.flagArgumentInt("-int", 0));
  if (args.isFlagSet("-double")) setResult(args.flagArgumentDouble("-double", 0));
  if (args.isFlagSet("-string")) setResult(args.flagArgumentString("-string", 0));
  MArgList use;
  for (unsigned int i = 0; i < args.numberOfFlagUses("-ints"); ++i) {
    // Uses are numbered in the order written, whether by short or long name: "-is 1 -ints 2 -is
    // -3" appends 1, 2, -3. Index 0 is then the argument within that one use.
    args.getFlagArgumentList("-ints", i, use);
    appendToResult(use.asInt(0));
  }
  for (unsigned int i = 0; i < args.numberOfFlagUses("-strings"); ++i) {
    args.getFlagArgumentList("-strings", i, use);
    appendToResult(use.asString(0));
  }
  return MStatus::kSuccess;
}

void* SumCommand::creator() { return new SumCommand; }

MSyntax SumCommand::newSyntax() {
  MSyntax syntax;
  syntax.addArg(MSyntax::kLong);
  syntax.addArg(MSyntax::kLong);
  return syntax;
}

MStatus SumCommand::doIt(const MArgList& argList) {
  MStatus s;
  MArgDatabase args(syntax(), argList, &s);
  if (!s) return s;
  // Both arguments exist here, since a line with fewer than the two declared in newSyntax fails at
  // the parse above.
  setResult(args.commandArgumentInt(0) + args.commandArgumentInt(1));
  return MStatus::kSuccess;
}

void* MeshCommand::creator() { return new MeshCommand; }

MSyntax MeshCommand::newSyntax() {
  MSyntax syntax;
  syntax.addFlag("-p", "-points");
  syntax.setObjectType(MSyntax::kSelectionList, 1, 1);
  return syntax;
}

MStatus MeshCommand::doIt(const MArgList& argList) {
  MStatus s;
  MArgDatabase args(syntax(), argList, &s);
  if (!s) return s;
  MSelectionList objects;
  MPlug plug;
  args.getObjects(objects);
  if (!objects.getPlug(0, plug)) return MStatus::kInvalidParameter;
  // Asking the plug for its data is what triggers evaluation upstream, so reading behind a
  // deformer runs it. If the object is no mesh, the constructor sets the status tested next.
  MFnMesh mesh(plug.asMObject(), &s);
  if (!s) {
    displayError(MString("quilTestMesh: ") + plug.name() + " holds no mesh");
    return s;
  }
  if (args.isFlagSet("-points")) {
    MPointArray points;
    mesh.getPoints(points);
    MDoubleArray xyz;
    // Point i starts at position 3 * i, so a quad's 4 points give 12 numbers; the w of a point is
    // left out.
    for (unsigned int i = 0; i < points.length(); ++i) {
      for (double c : {points[i].x, points[i].y, points[i].z}) xyz.append(c);
    }
    setResult(xyz);
    return MStatus::kSuccess;
  }
  MIntArray out, corners;
  // The result starts with these three totals, followed by a vertex and UV pair for each corner of
  // face 0. A quad thus gives 3 + 4 * 2 = 11 integers.
  for (int n : {mesh.numVertices(), mesh.numPolygons(), mesh.numUVs()}) out.append(n);
  mesh.getPolygonVertices(0, corners);
  for (unsigned int k = 0; k < corners.length(); ++k) {
    int uv = -1;
    // Takes the corner's position in the face, k, not the vertex number, because vertices and UVs
    // are indexed apart.
    mesh.getPolygonUVid(0, static_cast<int>(k), uv);
    out.append(corners[k]);
    out.append(uv);
  }
  setResult(out);
  return MStatus::kSuccess;
}

namespace {
// "K PATH COUNT" for the output geometry at plug index K of a deformer.
MString memberLine(const MFnGeometryFilter& fn, unsigned int k) {
  MDagPath path;
  fn.getPathAtIndex(k, path);
  MSelectionList members;
  // The set is the deformer's and may hold members of several shapes, hence the path comparison in
  // the loop.
  MFnSet set(fn.deformerSet());
  set.getMembers(members, true);
  // Stays as it is when the set has no entry for this shape.
  MString count = "none";
  for (unsigned int i = 0; i < members.length(); ++i) {
    MDagPath memberPath;
    MObject component;
    members.getDagPath(i, memberPath, component);
    if (!(memberPath == path)) continue;
    MFnSingleIndexedComponent vertices(component, nullptr);
    // A null component stands for the whole shape, so there is no list of vertices to count.
    // Otherwise the text starts empty and the element count is appended to it as digits.
    count = component.isNull() ? MString("all") : MString();
    if (!component.isNull()) count += vertices.elementCount();
  }
  MString line;
  line += k;
  return line + " " + path.fullPathName() + " " + count;
}
}  // namespace

void* MembersCommand::creator() { return new MembersCommand; }

MStatus MembersCommand::doIt(const MArgList&) {
  MSelectionList selection;
  MGlobal::getActiveSelectionList(selection);
  MStringArray lines;
  // The filter passes over selected items that are not geometry filters, such as a mesh shape
  // picked along with its deformer.
  for (MItSelectionList it(selection, MFn::kGeometryFilt); !it.isDone(); it.next()) {
    MObject node;
    it.getDependNode(node);
    MFnGeometryFilter fn(node);
    for (unsigned int c = 0; c < fn.numOutputConnections(); ++c) {
      // c counts connections, while the line needs the plug index. The two differ when output
      // indices have gaps: a single connection at index 3 is c = 0 but k = 3.
      lines.append(fn.name() + " " + memberLine(fn, fn.indexForOutputConnection(c)));
    }
  }
  // Set even when no line was made, so a caller with nothing selected receives an empty array and
  // success.
  setResult(lines);
  return MStatus::kSuccess;
}
