/*
 * Builds a menu bar from actions already created for tool bars, looking each one up by object
 * name, and files such actions by name for that lookup.
 */
#include "monitor/ui/CommandMenus.h"

#include <QAction>
#include <QMenuBar>

namespace kx {

QMenuBar* buildCommandMenus(QWidget* parent, const QString& objectName,
                            const std::map<QString, QAction*>& actions, const std::vector<CommandMenu>& menus)
{
    auto* bar = new QMenuBar(parent);
    bar->setObjectName(objectName);
    for (const CommandMenu& m : menus) {
        QMenu* menu = bar->addMenu(m.first);
        for (const QString& name : m.second) {
            // An empty name always adds a separator, even when the names around it are missing.
            if (name.isEmpty())
                menu->addSeparator();
            else if (const auto a = actions.find(name); a != actions.end())
                menu->addAction(a->second);
        }
    }
    return bar;
}

void keepCommands(std::map<QString, QAction*>& into, const QList<QAction*>& actions)
{
    for (QAction* a : actions) {
        // A later action with the same object name replaces the earlier one.
        if (a) // separators have none
            into[a->objectName()] = a;
    }
}

} // namespace kx
