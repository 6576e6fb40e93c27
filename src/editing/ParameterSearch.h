#pragma once

#include <QString>
#include <QStringList>

namespace kx {

// The parameter search: the text kept for the whole run and the matching rule shared by the
// overview listing and the search report.
class ParameterSearch
{
public:
    // The 26 suggestions of the search box, sorted.
    static const QStringList& suggestions();

    // True when every "+"-separated term of `searchText` occurs in `line`, ignoring case. Empty
    // terms are always found, so an empty text matches every line. A text of more than ten terms
    // is matched on all of its terms: each term only narrows the hits, never widens them.
    static bool matches(const QString& searchText, const QString& line);

    QString text;           // empty at start, shown again when the window reopens
    bool requested = false; // set by the search window's "&Search"
};

} // namespace kx
