#include "editing/ui/ExportProgressWindow.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>

namespace kx {

ExportProgressWindow::ExportProgressWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TWinV2"));
    setWindowTitle(QStringLiteral("Export"));
    auto* layout = new QFormLayout(this);
    m_action = new QLabel(this);
    m_action->setObjectName(QStringLiteral("ACTION"));
    layout->addRow(QStringLiteral("Action:"), m_action);
}

void ExportProgressWindow::showAction(const QString& text)
{
    m_action->setText(text);
    show();
    raise();
    // The writer runs on this thread: let the window paint before it starts.
    QApplication::processEvents();
}

} // namespace kx
