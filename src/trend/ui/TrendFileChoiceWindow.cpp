#include "trend/ui/TrendFileChoiceWindow.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

TrendFileChoiceWindow::TrendFileChoiceWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TOSCTRANSFER"));
    setWindowTitle(QStringLiteral("Trend File"));
    auto* layout = new QVBoxLayout(this);
    auto button = [this, layout](const char* name, const QString& text, const QString& hint, int result) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        layout->addWidget(b);
        return b;
    };
    button("LastRecording", QStringLiteral("Last recording"), QStringLiteral("Open last recording."),
           LastRecording)
        ->setDefault(true);
    button("OpenFromDisk", QStringLiteral("&Open Trend file from disk"),
           QStringLiteral("Open Trend File from Disk"), FromDisk);
    button("CancelB", QStringLiteral("&Cancel"), QStringLiteral("Cancel operation."), Cancel);
}

} // namespace kx
