/*
 * A folder counts as usable only when its path starts with "/".
 */
#include "engine/runcontext.h"

namespace tavil::engine {

bool isUsableFolder(const QString& folder)
{
    return folder.startsWith(u'/');
}

} // namespace tavil::engine
