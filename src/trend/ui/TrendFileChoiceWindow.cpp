/*
 * Asks which trend recording to open and turns the answer into a path. The constructor builds
 * three buttons, and each one ends the dialog with its Choice value as the result code. choose()
 * runs the dialog modally through the window services and maps that code. LastRecording gives the
 * temporary recording path when that file exists. FromDisk gives the path picked in the open-file
 * prompt. Any other result, a missing temporary file or an empty picked path gives nothing, so the
 * caller opens nothing.
 */
#include "trend/ui/TrendFileChoiceWindow.h"

#include "services/PromptService.h"
#include "trend/TrendFileWriter.h"
#include "widgets/WindowServices.h"

#include <QFileInfo>

#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

TrendFileChoiceWindow::TrendFileChoiceWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TOSCTRANSFER"));
    setWindowTitle(QStringLiteral("Trend File"));
    auto* layout = new QVBoxLayout(this);
    // Each button ends the dialog with its own result code. Auto-default is off, so a focused
    // button does not take over Enter from the one default button.
    auto button = [this, layout](const char* name, const QString& text, const QString& hint, int result) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        layout->addWidget(b);
        return b;
    };
    // "Last recording" is the default button, so Enter picks it.
    button("LastRecording", QStringLiteral("Last recording"), QStringLiteral("Open last recording."),
           LastRecording)
        ->setDefault(true);
    button("OpenFromDisk", QStringLiteral("&Open Trend file from disk"),
           QStringLiteral("Open Trend File from Disk"), FromDisk);
    button("CancelB", QStringLiteral("&Cancel"), QStringLiteral("Cancel operation."), Cancel);
}

std::optional<TrendFileChoice> TrendFileChoiceWindow::choose(QWidget* parent, const WindowServices& services,
                                                             PromptService& prompt)
{
    TrendFileChoiceWindow choice(parent);
    const int chosen = services.modal(choice);
    if (chosen == LastRecording) {
        const QString path = TrendFileWriter::temporaryPath();
        // A missing temporary file is reported to the user, and control falls through to nullopt.
        if (QFileInfo::exists(path))
            return TrendFileChoice{path, true};
        prompt.information(QStringLiteral("Data File does not exist"));
    } else if (chosen == FromDisk) {
        const QString path = prompt.openFileName({QStringLiteral("Open KX300 Trend Recorder Files"),
                                                  QStringLiteral("KX300 Trend Recorder Files (*.KXO)"),
                                                  QStringLiteral("*.KXO"), QString()});
        // An empty path from the open prompt gives nothing to open.
        if (!path.isEmpty())
            return TrendFileChoice{path, false};
    }
    return std::nullopt;
}

} // namespace kx
