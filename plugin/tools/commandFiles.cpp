/*
 * Collects the files of one call: stage keeps a file only once it is completely written, and
 * commit renames those kept and then empties the list.
 */
#include "plugin/tools/commandFiles.h"

bool CommandFiles::stage(const std::string& path, std::string_view bytes, std::string& error) {
  auto file = std::make_unique<quil::common::StagedFile>();
  if (!file->open(path, error) || !file->write(bytes, error) || !file->finish(error)) return false;
  files_.push_back(std::move(file));
  return true;
}

bool CommandFiles::commit(std::string& error) {
  for (auto& file : files_) {
    if (!file->commit(error)) return false;
  }
  files_.clear();
  return true;
}
