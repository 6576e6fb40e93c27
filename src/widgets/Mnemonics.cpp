/*
 * Gives each menu entry that has no keyboard marker a free one. The markers that entries already
 * carry are collected first. Each unmarked entry then gets a free letter that starts a word, or
 * else any free letter. Sub-menus are handled recursively, each with its own set of used letters.
 */
#include "widgets/Mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <set>

namespace kx {

namespace {

// The position of the mnemonic marker in a caption, or -1 ("&&" is a literal ampersand).
int markerAt(const QString& text)
{
    // Stops before the last character, so a trailing lone & is not a marker; "&Open" gives 0 and
    // "Save && Quit" gives -1.
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

int freeLetter(const QString& text, const std::set<QChar>& used)
{
    auto usable = [&](int i) {
        const QChar c = text.at(i);
        // Letters are compared lowercased, and a character right after an & is skipped.
        return c.isLetterOrNumber() && used.count(c.toLower()) == 0 &&
               (i == 0 || text.at(i - 1) != QLatin1Char('&'));
    };
    for (int i = 0; i < text.size(); ++i) {
        const bool wordStart = i == 0 || !text.at(i - 1).isLetterOrNumber();
        if (wordStart && usable(i))
            return i;
    }
    for (int i = 0; i < text.size(); ++i) {
        if (usable(i))
            return i;
    }
    return -1;
}

void assign(const QList<QAction*>& actions)
{
    std::set<QChar> used;
    for (QAction* a : actions) {
        const int at = markerAt(a->text());
        if (!a->isSeparator() && at >= 0)
            used.insert(a->text().at(at + 1).toLower());
    }
    for (QAction* a : actions) {
        if (a->isSeparator())
            continue;
        if (markerAt(a->text()) < 0) {
            QString text = a->text();
            const int at = freeLetter(text, used);
            if (at >= 0) {
                used.insert(text.at(at).toLower());
                // Inserting & before the letter marks it: "Save As" with s already taken becomes
                // "Save &As".
                a->setText(text.insert(at, QLatin1Char('&')));
            }
        }
        if (a->menu())
            assignMnemonics(a->menu());
    }
}

} // namespace

void assignMnemonics(QMenu* menu)
{
    assign(menu->actions());
}

void assignMnemonics(QMenuBar* bar)
{
    assign(bar->actions());
}

} // namespace kx
