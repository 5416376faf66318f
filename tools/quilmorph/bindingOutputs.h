#pragma once
#include <string>

#include "binding/bindingReport.h"
#include "tools/quilmorph/runOptions.h"
#include "tools/quilmorph/stagedOutputs.h"

/// Whether an info line of the host reaches the terminal: by default only the node's line about points
/// that kept their positions; with --verbose every line; with --quiet none.
bool showsOnTerminal(const RunOptions& options, const std::string& infoLine);

/// Prints a binding's summary line unless --quiet; with deform --same-topo (sameTopo), the line that says
/// each of the points follows its own vertex instead.
void printBindingSummary(const RunOptions& options, bool sameTopo, const std::string& summary, std::size_t points);

/// After a binding was made: prints the summary line (unless --quiet) and stages --report and
/// --report-image. base and pre are needed for the image only.
bool emitBindingReport(const RunOptions& options, bool sameTopo, const BindingReport& report, const ReportMesh& base,
                       const ReportMesh& pre, StagedOutputs& outputs, std::string& error);

/// Has the outputs say once on the terminal (unless --quiet) that the run waits for another run
/// committing into the same directory.
void sayWhenWaiting(const RunOptions& options, StagedOutputs& outputs);
