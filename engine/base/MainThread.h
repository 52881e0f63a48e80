#pragma once

#include <cstddef>
#include <functional>

namespace engine {

/// Work posted from any thread to run on the main thread, in posting order, at the start of the next
/// frame (`Director::runOnMainThread` forwards here). Workers never touch nodes: they post.
namespace mainthread {
void post(std::function<void()> task);
/// Runs everything posted so far (tasks posted while draining wait for the next drain); returns how many ran.
std::size_t drain();
[[nodiscard]] std::size_t pending();
/// True on the thread that first called `markMainThread` (or the first thread to ask).
[[nodiscard]] bool isMainThread();
void markMainThread();
} // namespace mainthread

} // namespace engine
