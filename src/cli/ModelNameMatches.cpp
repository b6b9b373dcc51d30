/*
 * Finds the likely intended model for a name that matched nothing and words the suggestion.
 * modelNameHint asks closeModelNames for candidates and joins them into a sentence.
 * closeModelNames first collects names that differ only in case; failing that, it ranks the list
 * by editDistance, within the limit mistakesAllowed sets for the length of the typed name. Nothing
 * is kept between calls.
 */
#include "cli/ModelNameMatches.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace kestrune::cli {
namespace {

// Optimal string alignment distance: insertions, deletions, changes and
// swaps of two neighbours each count one.
qsizetype editDistance(const QString& a, const QString& b)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    // Cell (i, j) holds the distance between the first i characters of a and the first j of b. Row
    // and column 0 stand for the empty prefix, hence the extra one in each dimension.
    std::vector<std::vector<qsizetype>> d(static_cast<std::size_t>(n + 1),
                                          std::vector<qsizetype>(static_cast<std::size_t>(m + 1)));
    const auto at = [&d](qsizetype i, qsizetype j) -> qsizetype& {
        return d[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    };
    for (qsizetype i = 0; i <= n; ++i)
        at(i, 0) = i;
    for (qsizetype j = 0; j <= m; ++j)
        at(0, j) = j;
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const qsizetype change = a[i - 1] == b[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + change});
            // A swap such as "ab" for "ba" costs 1 here instead of the 2 that two changes would
            // cost. The tests on i and j come first, since they keep the i - 2 and j - 2 indexes
            // in range.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    }
    return at(n, m);
}

// How many mistakes a name of this length may hold and still be offered:
// one in a short name, up to three in a long one.
qsizetype mistakesAllowed(qsizetype length) { return std::clamp<qsizetype>((length + 2) / 4, 1, 3); }

} // namespace

QStringList closeModelNames(const QString& name, const QStringList& list)
{
    QStringList sameButCase;
    for (const QString& candidate : list) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            sameButCase.append(candidate);
    }
    if (!sameButCase.isEmpty())
        return sameButCase.mid(0, kMostNameMatches);

    const QString folded = name.toCaseFolded();
    // 5 characters allow 1 mistake, 6 allow 2, and 10 or more allow 3.
    const qsizetype allowed = mistakesAllowed(folded.size());
    std::vector<std::pair<qsizetype, qsizetype>> near;  // distance, position in the list
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString other = list[i].toCaseFolded();
        // The distance is never less than the difference in length, so this skips the table
        // without losing a match.
        if (std::abs(other.size() - folded.size()) > allowed)
            continue;
        if (const qsizetype distance = editDistance(folded, other); distance <= allowed)
            near.emplace_back(distance, i);
    }
    // Pairs compare by distance, then by position, which gives list order among equally near
    // names.
    std::stable_sort(near.begin(), near.end());
    QStringList names;
    for (const auto& [distance, position] : near) {
        if (names.size() == kMostNameMatches)
            break;
        names.append(list[position]);
    }
    return names;
}

QString modelNameHint(const QString& name, const QStringList& list)
{
    const QString listAll = QCoreApplication::translate("ModelNameMatches", "'kestrunectl list' lists every model.");
    const QStringList close = closeModelNames(name, list);
    if (close.isEmpty())
        return listAll;
    QString offered;
    for (qsizetype i = 0; i < close.size(); ++i) {
        if (i > 0) {
            // Three names read as "A", "B" or "C".
            offered += i + 1 == close.size() ? QCoreApplication::translate("ModelNameMatches", " or ")
                                             : QCoreApplication::translate("ModelNameMatches", ", ");
        }
        //: A model name offered, in quotation marks.
        offered += QCoreApplication::translate("ModelNameMatches", "\"%1\"").arg(close[i]);
    }
    // Both texts go into one arg call, so a "%2" inside a model name is not taken for a
    // placeholder.
    return QCoreApplication::translate("ModelNameMatches", "Did you mean %1? %2").arg(offered, listAll);
}

} // namespace kestrune::cli
