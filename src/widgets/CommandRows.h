#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>

class QAction;
class QObject;
class QToolBar;

namespace kx {

// One command of a window's tool bar, as a row of the window's table. A row without a name is a
// separator: the bar's groups stay visible in the table as they are on screen.
struct CommandRow
{
    const char* name = nullptr; // the action's objectName; nullptr: a separator
    QString caption;
    QString hint{};              // tool tip; empty: none
    std::function<void()> run{}; // what the command does; empty: nothing yet (the window connects it)
    bool checkable = false;
};

// Adds the rows to `bar` in order, connecting each action's trigger to its `run` for as long as
// `context` lives. Returns the actions in row order, nullptr for each separator, so a window can keep
// the ones it enables and disables.
QList<QAction*> addCommandRows(QToolBar* bar, QObject* context, std::initializer_list<CommandRow> rows);

} // namespace kx
