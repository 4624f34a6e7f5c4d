#pragma once

#include <functional>

namespace tavil::test {

// The user "nobody" (65534): an ordinary user who owns none of a test's
// files.
inline constexpr unsigned kOtherUid = 65534;

// Runs body in a child process switched to that user (group too) and gives
// its result, 0 to 254; -1 when the child could not be made or switched
// (the tests run as root; a test skips when not). The child shares the
// parent's open files (an error log opened before) and ends without running
// the parent's clean-up; gtest assertions in body are not seen.
int runAsOtherUser(const std::function<int()>& body);

} // namespace tavil::test
