#include <quilhost/session.h>

namespace quilhost {

bool Session::saveScene(const std::string&, std::string& error) const {
  error = "not yet";
  return false;
}

bool Session::loadScene(const std::string&, std::vector<MObject>&, std::string& error) {
  error = "not yet";
  return false;
}

}  // namespace quilhost
