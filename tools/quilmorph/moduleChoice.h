#pragma once
// Which deformer module a run loads: the host API level it is built for and the search it runs.
#include <cstdint>
#include <string>

/// A host API level, by its number; a host executable serves one.
enum class ApiLevel : std::uint32_t { v201502 = 201502, v201600 = 201600, v20240000 = 20240000 };

/// The level as --api names it and as the build's folders are named: "201600".
inline std::string apiLevelName(ApiLevel level) { return std::to_string(static_cast<std::uint32_t>(level)); }

/// The correspondence search of the deformer module: the shipped one, or the plain reference the tests
/// compare it with, a build of its own.
enum class SearchKind { fast, reference };

/// The search as --search names it.
inline const char* searchKindName(SearchKind search) { return search == SearchKind::reference ? "reference" : "fast"; }
