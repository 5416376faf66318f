#pragma once
#include <future>
#include <system_error>
#include <utility>

/// Starts work on a thread of its own, or, with no thread to be had, leaves it to run when its result is got.
template <class F>
auto startOrRun(F work) -> std::future<decltype(work())> {
  try {
    return std::async(std::launch::async, std::move(work));
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, std::move(work));
  }
}
