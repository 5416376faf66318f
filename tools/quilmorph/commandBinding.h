#pragma once
#include <string>

#include <maya/MObject.h>
#include <quilhost/session.h>

#include "binding/bindingFile.h"
#include "tools/quilmorph/runOptions.h"
#include "tools/quilmorph/stagedOutputs.h"

/// Binds the node by faces or surface through the host command quilMorphBind. The report, its picture and,
/// when asked, the binding are staged in outputs under names the command writes (the binding last), so
/// that they are committed with the run's other outputs.
/// @param[in]  method         how to bind: Faces or Surface
/// @param[in]  exportBinding  whether the binding goes to o.binding
/// @param[out] summary        the command's summary line
/// @param[out] error          the host's error line
bool bindThroughCommand(quilhost::Session& session, const MObject& node, const RunOptions& o,
                        quil::io::BindingMethod method, bool exportBinding, StagedOutputs& outputs,
                        std::string& summary, std::string& error);

/// Restores a binding file into the node through quilMorphBind -import.
bool importThroughCommand(quilhost::Session& session, const MObject& node, const std::string& path, std::string& error);
