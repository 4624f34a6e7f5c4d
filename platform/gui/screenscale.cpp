/*
 * Makes Qt round fractional screen scales such as 1.25 and 1.5 down to 1.
 */
#include "platform/gui/screenscale.h"

#include <QGuiApplication>

namespace tavil::platform {

void chooseWholeScreenScale()
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
}

} // namespace tavil::platform
