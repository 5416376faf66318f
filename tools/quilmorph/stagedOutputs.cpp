#include "stagedOutputs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/stagedFile.h"
#include "io/writeFileAtomic.h"

namespace {
std::string stagedName(const std::string& path) {
  const auto slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  return dir + "." + base + ".quilmorph-staged";
}
}  // namespace

StagedOutputs::~StagedOutputs() {
  for (const auto& [staged, destination] : files_) std::remove(staged.c_str());
}

bool StagedOutputs::stage(const std::string& path, std::string_view content, std::string& error) {
  const std::string staged = stagedName(path);
  if (!quil::io::writeFileAtomic(staged, content, error)) return false;
  files_.emplace_back(staged, path);
  return true;
}

bool StagedOutputs::stageStream(const std::string& path,
                                const std::function<bool(const std::function<bool(std::string_view)>&)>& produce,
                                std::string& error) {
  const std::string staged = stagedName(path);
  quil::common::StagedFile file;
  if (!file.open(staged, error)) return false;
  std::string writeError;
  bool written = true;
  produce([&](std::string_view piece) { return written = file.write(piece, writeError); });
  if (!written) {
    error = writeError;
    return false;  // the file removes what it staged
  }
  if (!file.commit(error)) return false;
  files_.emplace_back(staged, path);
  return true;
}

bool StagedOutputs::commit(std::string& error) {
  for (size_t k = 0; k < files_.size(); ++k) {
    if (std::rename(files_[k].first.c_str(), files_[k].second.c_str()) != 0) {
      error = "cannot write " + files_[k].second + ": " + std::strerror(errno);
      files_.erase(files_.begin(), files_.begin() + static_cast<std::ptrdiff_t>(k));
      return false;
    }
  }
  files_.clear();
  return true;
}
