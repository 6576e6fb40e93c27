#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

class QAction;
class QMenuBar;
class QWidget;

namespace kx {

// A window's menu bar over the commands its tool bars already carry: each menu lists command
// object names in order, an empty name being a separator; a name the window lacks is left out.
using CommandMenu = std::pair<QString, QStringList>;
QMenuBar* buildCommandMenus(QWidget* parent, const QString& objectName,
                            const std::map<QString, QAction*>& actions,
                            const std::vector<CommandMenu>& menus);

// Files a bar's actions (as addCommandRows returns them) under their object names for the menus.
void keepCommands(std::map<QString, QAction*>& into, const QList<QAction*>& actions);

} // namespace kx
