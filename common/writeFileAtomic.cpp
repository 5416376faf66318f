#include "common/writeFileAtomic.h"

#include "common/stagedFile.h"

namespace quil::common {

bool writeFileAtomic(const std::string& path, std::string_view content, std::string& error) {
  StagedFile file;
  return file.open(path, error) && file.write(content, error) && file.commit(error);
}

}  // namespace quil::common
