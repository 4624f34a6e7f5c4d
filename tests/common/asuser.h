#pragma once

#include <QByteArray>

#include <functional>
#include <optional>

namespace tavil::test {

// The tests run as root, who may write anywhere. A test of what an ordinary
// user meets runs its body in a child process that has become one (the user
// and group "nobody", no further groups) and gets back what the body
// returned; assertions belong in the parent, on that text. nullopt when the
// process can't change its user (not root): the test then skips. A child
// that fails gives a text saying so, which fails the test's comparisons.
std::optional<QByteArray> runAsOrdinaryUser(const std::function<QByteArray()>& body);

} // namespace tavil::test
