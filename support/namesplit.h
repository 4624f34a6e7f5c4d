#pragma once

#include <QString>

// Positions count characters from 1, as the program's texts always have;
// comparisons are exact.
namespace tavil::support::Module1 {

// Position (from 1) of the last "." in name; 0 when there is none.
int GetDotPos(const QString& name);
// The name without its last "." and what follows; the whole name without ".".
QString GetBaseName(const QString& name);
// What follows the last "."; "" when there is none.
QString GetExtName(const QString& name);

} // namespace tavil::support::Module1
