/*
 * Writes a whole buffer to a path, through a held stream or a staged file, stopping at the first
 * failing step.
 */
#include "common/writeFileAtomic.h"

#include "common/heldStream.h"
#include "common/stagedFile.h"

namespace quil::common {

bool writeFileAtomic(const std::string& path, std::string_view content, std::string& error) {
  if (namesStream(path)) {
    HeldStream stream;
    if (!stream.open(path, error) || !stream.write(content, error)) return false;
    if (stream.deliver(error)) return true;
    error = path + ": cannot write: " + error;
    return false;
  }
  StagedFile file;
  // Short-circuiting keeps commit from running after a failed open or write.
  return file.open(path, error) && file.write(content, error) && file.commit(error);
}

}  // namespace quil::common
