/*
 * Fills three meshes at once through callables that each keep their own outcome: the calling
 * thread runs the first, two helper threads the others. Outcomes are looked at only after the
 * helpers are joined, so none is read while being written.
 */
#include "tools/quilmorph/readInputMeshes.h"

#include <exception>
#include <system_error>
#include <thread>

#include "tools/io/objReader.h"

namespace {

class Read {
 public:
  Read(const std::string& path, quil::io::ObjMesh& mesh, quil::io::ObjReadOptions options, std::uint64_t maxBytes)
      : path_(path), mesh_(mesh), options_(options), maxBytes_(maxBytes) {}
  void operator()() {
    // An exception cannot leave a thread; it is thrown again on the calling thread.
    try {
      ok = quil::io::readObj(path_, mesh_, error, options_, maxBytes_);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  bool ok = false;
  std::string error;
  std::exception_ptr failure;

 private:
  const std::string& path_;
  quil::io::ObjMesh& mesh_;
  quil::io::ObjReadOptions options_;
  std::uint64_t maxBytes_;
};

}  // namespace

bool readInputMeshes(const std::string& basePath, const std::string& prePath, const std::string& targetPath,
                     bool targetLayout, std::uint64_t maxBytes, quil::io::ObjMesh& base, quil::io::ObjMesh& pre,
                     quil::io::ObjMesh& target, std::string& error) {
  Read reads[3] = {{basePath, base, {.keepText = true, .layout = false}, maxBytes},
                   {prePath, pre, {.keepText = false, .layout = false}, maxBytes},
                   {targetPath, target, {.keepText = false, .layout = targetLayout}, maxBytes}};
  std::thread helpers[2];
  for (int k = 0; k < 2; ++k) {
    try {
      // std::ref runs the array's own element; a copy would keep its ok and error to itself,
      // leaving this one looking failed.
      helpers[k] = std::thread(std::ref(reads[k + 1]));
    } catch (const std::system_error&) {
      reads[k + 1]();  // no thread to be had: read it here
    }
  }
  reads[0]();
  for (std::thread& helper : helpers) {
    // Destroying a joinable thread would end the process. A slot whose read ran here instead holds
    // no thread to join.
    if (helper.joinable()) helper.join();
  }
  // Array order decides, not finishing order: if PRE and TARGET both fail, PRE's failure is told.
  for (Read& read : reads) {
    if (read.failure) std::rethrow_exception(read.failure);
    if (!read.ok) {
      error = std::move(read.error);
      return false;
    }
  }
  return true;
}
