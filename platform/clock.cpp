/*
 * Supplies wall-clock local time and a steady elapsed-seconds counter from the system clocks.
 */
#include "platform/clock.h"

#include <chrono>

namespace tavil::platform {

QDateTime SystemClock::now()
{
    return QDateTime::currentDateTime();
}

double SystemClock::monotonicSeconds()
{
    // Steady-clock time since its epoch; only differences between two readings mean anything.
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

} // namespace tavil::platform
