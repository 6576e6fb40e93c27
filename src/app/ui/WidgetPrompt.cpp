/*
 * Implements the prompt and printer-dialog interfaces with Qt's standard dialogs, each parented to
 * whatever window is active when it opens. message maps the prompt kind and button set onto a
 * QMessageBox and maps the pressed button back to a PromptAnswer. The file dialogs build a start
 * path from the request's directory and suggested name, and the printer checks ask QPrinterInfo
 * about installed printers. No state is kept between calls.
 */
#include "app/ui/WidgetPrompt.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace kx {

namespace {

// Each PromptButtons set becomes the matching QMessageBox buttons; a value outside the enum falls
// back to OK alone.
QMessageBox::StandardButtons standardButtons(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok:
        return QMessageBox::Ok;
    case PromptButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesCancel:
        return QMessageBox::Yes | QMessageBox::Cancel;
    case PromptButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::YesNoAbort:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort;
    case PromptButtons::RetryAbortIgnore:
        return QMessageBox::Retry | QMessageBox::Abort | QMessageBox::Ignore;
    case PromptButtons::YesAbort:
        return QMessageBox::Yes | QMessageBox::Abort;
    case PromptButtons::OkAbort:
        return QMessageBox::Ok | QMessageBox::Abort;
    case PromptButtons::Yes:
        return QMessageBox::Yes;
    }
    return QMessageBox::Ok;
}

// Any button not listed here, Cancel included, reads as Cancel.
PromptAnswer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Abort:
        return PromptAnswer::Abort;
    case QMessageBox::Retry:
        return PromptAnswer::Retry;
    case QMessageBox::Ignore:
        return PromptAnswer::Ignore;
    default:
        return PromptAnswer::Cancel;
    }
}

} // namespace

QWidget* WidgetPrompt::parentWindow()
{
    return QApplication::activeWindow();
}

PromptAnswer WidgetPrompt::message(PromptKind kind, const QString& text, PromptButtons buttons)
{
    // Information keeps these defaults; the other kinds override the icon and the title.
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title = QStringLiteral("Information");
    switch (kind) {
    case PromptKind::Error:
        icon = QMessageBox::Critical;
        title = QStringLiteral("Error");
        break;
    case PromptKind::Warning:
        icon = QMessageBox::Warning;
        title = QStringLiteral("Warning");
        break;
    case PromptKind::Information:
        break;
    case PromptKind::Confirmation:
        icon = QMessageBox::Question;
        title = QStringLiteral("Confirm");
        break;
    }
    QMessageBox box(icon, title, text, standardButtons(buttons), parentWindow());
    // Texts carry file names and what files and drives say: never markup, whatever they look like.
    box.setTextFormat(Qt::PlainText);
    // Cancel, no button and Escape all count as the cautious answer. A plain OK box still answers
    // Ok, since that is its only answer, while the other sets get whatever cautiousAnswer gives
    // for them.
    const int result = box.exec();
    // Closing the box with Escape or its close button counts as the cautious answer.
    if (result == QMessageBox::Cancel || result == QMessageBox::NoButton || result == QMessageBox::Escape)
        return buttons == PromptButtons::Ok ? PromptAnswer::Ok : cautiousAnswer(buttons);
    return answerOf(result);
}

QString WidgetPrompt::openFileName(const FileDialogRequest& request)
{
    QString start = request.directory;
    // A suggested name containing '*' is left out of the start path. Otherwise the name is
    // appended: directory "projects" with "drive.kxp" starts at "projects/drive.kxp", and an empty
    // directory leaves the name alone.
    if (!request.suggestedName.isEmpty() && !request.suggestedName.contains(QLatin1Char('*')))
        start = start.isEmpty() ? request.suggestedName : start + QLatin1Char('/') + request.suggestedName;
    return QFileDialog::getOpenFileName(parentWindow(), request.title, start, request.filter);
}

QString WidgetPrompt::saveFileName(const FileDialogRequest& request)
{
    QString start = request.directory;
    // Unlike openFileName, the suggested name is used even when it contains '*'.
    if (!request.suggestedName.isEmpty())
        start = start.isEmpty() ? request.suggestedName : start + QLatin1Char('/') + request.suggestedName;
    // We ask "replace?" ourselves, after the extension has been put right.
    return QFileDialog::getSaveFileName(parentWindow(), request.title, start, request.filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

std::optional<quint32> WidgetPrompt::chooseColour(quint32 initial)
{
    const QColor colour = QColorDialog::getColor(QColor::fromRgba(initial), parentWindow());
    // QColorDialog returns an invalid colour when the user cancels.
    if (!colour.isValid())
        return std::nullopt;
    // rgba keeps the alpha channel, matching the QColor::fromRgba used for the initial value.
    return colour.rgba();
}

bool WidgetPrompt::printerAvailable(const QPrinter& printer)
{
    // Printing to a file needs no device; otherwise the chosen (or default) printer must be
    // installed and not report an error.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return true;
    // An empty printer name means the system default; when there is no default either, no printer
    // is available.
    const QString name =
        printer.printerName().isEmpty() ? QPrinterInfo::defaultPrinterName() : printer.printerName();
    if (name.isEmpty())
        return false;
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    // An unknown name gives a null QPrinterInfo, and a known printer in the Error state also
    // counts as unavailable.
    return !info.isNull() && info.state() != QPrinter::Error;
}

bool WidgetPrompt::hasDefaultPrinter()
{
    return !QPrinterInfo::defaultPrinter().isNull();
}

bool WidgetPrompt::anyPrinterInstalled()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool WidgetPrompt::printDialog(QPrinter& printer)
{
    QPrintDialog dialog(&printer, parentWindow());
    // True only when the user accepts; the dialog then writes the chosen settings into printer.
    return dialog.exec() == QDialog::Accepted;
}

bool WidgetPrompt::printerSetup(QPrinter& printer)
{
    QPageSetupDialog dialog(&printer, parentWindow());
    return dialog.exec() == QDialog::Accepted;
}

} // namespace kx
