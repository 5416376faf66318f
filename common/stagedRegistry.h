#pragma once

#include <string>

namespace quil::common {

/// The staged files this process holds right now, so that a terminating signal can remove them.
/// Registration and release may run on any thread; removeRegisteredFiles is async-signal-safe.
class StagedRegistry {
 public:
  /// A place in the registry; opaque to users.
  struct Slot;

  /// Records an absolute path; nullptr when it cannot be recorded (a path longer than PATH_MAX).
  static Slot* add(const std::string& absolutePath);
  /// Forgets a path recorded by add; nullptr is ignored.
  static void release(Slot* slot);
  /// Unlinks every recorded path. Only async-signal-safe calls, no allocation, no lock.
  static void removeRegisteredFiles();
};

/// Installs handlers for SIGINT and SIGTERM that remove the registered staged files and then end
/// the process by the same signal. A signal the process ignores stays ignored. Call once, early.
void removeStagedFilesOnSignals();

}  // namespace quil::common
