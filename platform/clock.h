#pragma once

#include <QDateTime>

namespace tavil::platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() = 0;            // local time
    virtual double monotonicSeconds() = 0;  // for elapsed times; never goes back
};

class SystemClock final : public Clock {
public:
    QDateTime now() override;
    double monotonicSeconds() override;
};

} // namespace tavil::platform
