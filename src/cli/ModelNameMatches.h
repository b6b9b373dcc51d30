#pragma once
// When a model name given on the command line is not in the list: the names
// the user probably meant, and the message that offers them.

#include <QString>
#include <QStringList>

namespace kestrune::cli {

// The most names a message offers.
inline constexpr qsizetype kMostNameMatches = 3;

// The names of list close to name: those equal to it in another case; when
// there are none, those a few typing mistakes away (letters left out, added,
// changed or swapped, case ignored), the nearest first and in list order
// among equals. At most kMostNameMatches.
QStringList closeModelNames(const QString& name, const QStringList& list);

// "Did you mean "A" or "B"? 'kestrunectl list' lists every model." (without
// the first sentence when nothing is close).
QString modelNameHint(const QString& name, const QStringList& list);

} // namespace kestrune::cli
