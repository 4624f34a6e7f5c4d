#pragma once

#include <QString>

namespace tavil::support::Module1 {

// Replaces folders from the left by "..." until the path fits width bytes of
// code page 932; the last part is never replaced.
QString ShortenPath(const QString& path, int width);

} // namespace tavil::support::Module1
