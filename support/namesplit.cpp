/*
 * Splits a name at its last dot: GetDotPos adds 1 to lastIndexOf, so "a.b.txt" gives 4 and base
 * "a.b", and no dot gives 0.
 */
#include "support/namesplit.h"

namespace tavil::support::Module1 {

int GetDotPos(const QString& name)
{
    return static_cast<int>(name.lastIndexOf(u'.')) + 1;
}

QString GetBaseName(const QString& name)
{
    const int pos = GetDotPos(name);
    return pos >= 1 ? name.left(pos - 1) : name;
}

QString GetExtName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

} // namespace tavil::support::Module1
