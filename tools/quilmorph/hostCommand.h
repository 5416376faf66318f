#pragma once
#include <string>

#include <maya/MObject.h>
#include <quilhost/session.h>

#include "tools/quilmorph/moduleChoice.h"
#include "common/mesh.h"

/// A text as a host string in a command line: in double quotes, with " and \ escaped.
std::string hostString(const std::string& text);

/// A node's name, as command lines name it.
std::string nodeName(const MObject& node);

/// Whether a host string can carry the text: a newline or a NUL it cannot.
bool hostStringCarries(const std::string& text);

/// Gives the node's preMesh from a mesh shape holding PRE, as the host connects it, so that quilMorphBind
/// can take the connection off and put it back.
bool connectPreShape(quilhost::Session& session, const MObject& node, quil::Mesh pre, std::string& error);

/// Connects the node's output geometry 0 to a mesh shape of its own: the deformer's set lives on it.
bool connectOutputShape(quilhost::Session& session, const MObject& node, std::string& error);

/// Loads quilMorphTools, the module of the command quilMorphBind, from the level's module folder.
bool loadToolsModule(quilhost::Session& session, ApiLevel api, std::string& error);

/// Runs one command line in the session.
/// @param[out] result  the command's string result
/// @param[out] error   the host's error line when it fails
bool runHostCommand(quilhost::Session& session, const std::string& line, std::string& result, std::string& error);
