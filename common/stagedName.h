#pragma once

#include <string>
#include <string_view>

#include <sys/types.h>

namespace quil::common {

/// Staged files are named `.<name>@<host>.<pid>.<XXXXXX>.quil-staged` beside their destination
/// `<name>`, so that a leftover tells which machine and which process wrote it. A backup of a
/// replaced file kept during a commit ends in `.quil-backup` instead.
inline constexpr std::string_view kStagedSuffix = ".quil-staged";
inline constexpr std::string_view kBackupSuffix = ".quil-backup";

/// This machine's name as it appears in staged names: characters other than letters, digits,
/// '-', '_' and '.' become '_'; "unknown-host" when the system gives none.
std::string stagedHostName();

/// The start every staged name of this host has for a destination name:
/// ".<name>@<host>.", the name shortened so that the whole staged name fits a directory entry.
/// @param[in] name  the destination's file name, without directory
/// @param[in] host  stagedHostName()
std::string stagedPrefix(std::string_view name, std::string_view host);

/// The process id in a staged or backup name that starts with prefix, or -1 when entry is not one.
/// @param[in] entry   a directory entry's name
/// @param[in] prefix  stagedPrefix() of a destination
pid_t stagedNameProcess(std::string_view entry, std::string_view prefix);

/// The process id in a staged or backup name of this host for any destination, or -1 when entry is
/// not one: the name is read from its end, "@<host>.<pid>.<XXXXXX><suffix>".
/// @param[in] entry  a directory entry's name
/// @param[in] host   stagedHostName()
pid_t stagedNameProcessOfHost(std::string_view entry, std::string_view host);

}  // namespace quil::common
