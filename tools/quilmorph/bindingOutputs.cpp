/*
 * Reports a finished binding: a summary line on stdout and, when asked for, a CSV and a PNG handed
 * to the staged outputs. It also decides which host lines reach the terminal.
 */
#include "tools/quilmorph/bindingOutputs.h"

#include <cstdio>

#include "common/nodeMessages.h"

namespace {
constexpr int kReportImageSize = 1024;
}

// Quiet is tested first, so it wins when both quiet and verbose are set.
bool showsOnTerminal(const RunOptions& o, const std::string& line) {
  if (o.quiet) return false;
  if (o.verbose) return true;
  return quil::messages::isKeptPositionsLine(line);
}

void printBindingSummary(const RunOptions& o, bool sameTopo, const std::string& summary, std::size_t points) {
  if (o.quiet) return;
  // The binding is made all the same, but an exact result does not depend on it.
  const std::string line = sameTopo ? "quilmorph: --same-topo: each of the " + std::to_string(points) +
                                          " points follows its own vertex of PRE and TARGET"
                                    : summary;
  std::printf("%s\n", line.c_str());
  // Flushed at once, so that a piped stdout shows the line before the run goes on.
  std::fflush(stdout);
}

bool emitBindingReport(const RunOptions& o, bool sameTopo, const BindingReport& report, const ReportMesh& base,
                       const ReportMesh& pre, StagedOutputs& outputs, std::string& error) {
  printBindingSummary(o, sameTopo, reportSummary(report), report.points.size());
  if (!o.report.empty() && !outputs.stage(o.report, reportCsv(report), error)) return false;
  // A report that fails to stage returns before this, so the image is then neither drawn nor
  // staged and error keeps the first reason.
  if (!o.reportImage.empty() &&
      !outputs.stage(o.reportImage, reportImagePng(report, base, pre, kReportImageSize), error)) {
    return false;
  }
  return true;
}

void sayWhenWaiting(const RunOptions& o, StagedOutputs& outputs) {
  if (o.quiet) return;
  outputs.onWait([](const std::string& directory) {
    std::fprintf(stderr, "quilmorph: waiting for another run to finish writing in %s\n", directory.c_str());
  });
}
