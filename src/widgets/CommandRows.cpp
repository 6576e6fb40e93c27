/*
 * Turns a table of command rows into tool bar actions in row order, naming each action and wiring
 * its run callback.
 */
#include "widgets/CommandRows.h"

#include <QAction>
#include <QToolBar>

namespace kx {

QList<QAction*> addCommandRows(QToolBar* bar, QObject* context, std::initializer_list<CommandRow> rows)
{
    QList<QAction*> actions;
    for (const CommandRow& row : rows) {
        if (!row.name) {
            bar->addSeparator();
            // A nullptr entry keeps each list index equal to its row position, so rows {A,
            // separator, B} return {A's action, nullptr, B's action}.
            actions.append(nullptr);
            continue;
        }
        QAction* action = bar->addAction(row.caption);
        action->setObjectName(QString::fromLatin1(row.name));
        if (!row.hint.isEmpty())
            action->setToolTip(row.hint);
        action->setCheckable(row.checkable);
        if (row.run)
            QObject::connect(action, &QAction::triggered, context, [run = row.run] { run(); });
        actions.append(action);
    }
    return actions;
}

} // namespace kx
