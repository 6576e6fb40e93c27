/*
 * Saves the strip chart as a picture file or its on-screen rows as CSV, or puts a picture of it on
 * the clipboard. Each file export first goes through chooseFile, which proposes a name beside the
 * project and returns an empty path when the user declines. The bytes are then built in memory and
 * written with saveWithCause, and any failure is reported through the prompt service. Bitmap, JPEG
 * and clipboard pictures come from the chart's own pixmap at its widget size. The metafile instead
 * comes from painting the chart through a vectorized QCPPainter into a recorder.
 */
#include "trend/ui/TrendChartExport.h"

#include "files/FileSaveCause.h"
#include "report/MetafileRecorder.h"
#include "services/PromptService.h"
#include "services/SaveFileChoice.h"
#include "trend/ui/StripChart.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>

namespace kx {

QString TrendChartExport::chooseFile(const QString& title, const QString& filter, const QString& extension,
                                     const QString& project)
{
    // For example, project "C:/jobs/pump.kxp" with ".CSV" proposes "C:/jobs/pump.CSV".
    // completeBaseName drops only the last suffix, so "a.b.kxp" keeps "a.b". With no project, the
    // proposal is the fixed name plus the extension.
    const QString proposed = project.isEmpty() ? QStringLiteral("KXPROJECT") + extension
                                               : QFileInfo(project).path() + QLatin1Char('/') +
                                                     QFileInfo(project).completeBaseName() + extension;
    const SaveChoice choice =
        chooseSaveFile(m_prompt, {title, filter, proposed, QString()}, exportRule(extension));
    // Any outcome other than a chosen file yields an empty path, which both export methods take as
    // "do nothing".
    return choice.chosen() ? choice.path : QString();
}

void TrendChartExport::exportPicture(Picture kind, const QString& project)
{
    struct Export
    {
        const char* title;
        const char* filter;
        const char* extension;
        const char* format; // nullptr: the metafile
    };
    static const Export kExports[] = {{"Export to METAFILE", "Meta Files (*.WMF)", ".WMF", nullptr},
                                      {"Export to Bitmap File", "Bitmap Files (*.BMP)", ".BMP", "BMP"},
                                      {"Export to JPEG File", "JPEG Files (*.JPG)", ".JPG", "JPG"}};
    // The enum value indexes the table directly, so the order Metafile, Bitmap, Jpeg must match
    // the order of the rows.
    const Export& e = kExports[int(kind)];
    const QString path = chooseFile(QString::fromLatin1(e.title), QString::fromLatin1(e.filter),
                                    QString::fromLatin1(e.extension), project);
    if (path.isEmpty())
        return;
    QByteArray bytes;
    QString error;
    // Bitmap and JPEG encode the widget-sized pixmap into the in-memory buffer at quality 100, the
    // top of Qt's range.
    if (e.format) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        m_chart.toPixmap(m_chart.width(), m_chart.height()).save(&buffer, e.format, 100);
    } else {
        bytes = chartMetafile(&error);
    }
    // An empty byte array also counts as failure, so a failed encode or metafile write warns
    // without writing the file. The error text is appended only when one was reported.
    if (bytes.isEmpty() || !saveWithCause(path, bytes, &error))
        m_prompt.warning(QStringLiteral("The trend picture could not be saved to ") + path +
                         (error.isEmpty() ? QString() : QStringLiteral(": ") + error));
}

QByteArray TrendChartExport::chartMetafile(QString* error) const
{
    // The chart at its own size as a Windows Metafile, through the report engine's writer: its
    // text and lines, the traces cut at the plot's edges.
    MetafileRecorder picture(m_chart.size());
    {
        // The inner block destroys the painter, ending painting, before the recording is handed to
        // the WMF writer.
        QCPPainter painter(&picture);
        // setMode adds a flag rather than replacing the current ones, so both vectorized and
        // no-caching modes end up set.
        painter.setMode(QCPPainter::pmVectorized);
        painter.setMode(QCPPainter::pmNoCaching); // tick labels as text, not as cached pictures
        m_chart.toPainter(&painter, m_chart.width(), m_chart.height());
    }
    return MetafileWriters::wmf(picture, error);
}

void TrendChartExport::exportCsv(const std::vector<TrendCsvColumn>& columns, const QString& project)
{
    const QString path = chooseFile(QStringLiteral("Export visible data to CSV"),
                                    QStringLiteral("CSV Files (*.CSV)"), QStringLiteral(".CSV"), project);
    if (path.isEmpty())
        return;
    QString error;
    // Only rows whose keys lie within the X axis' current range are written, so a zoomed or
    // scrolled chart exports just what is shown.
    if (!saveWithCause(path, trendCsv(columns, m_chart.rowsBetween(m_chart.xMin(), m_chart.xMax())), &error))
        m_prompt.warning(QStringLiteral("The trend data could not be saved to ") + path +
                         QStringLiteral(": ") + error);
}

void TrendChartExport::copyToClipboard()
{
    // This is the same widget-sized pixmap the bitmap export encodes.
    QApplication::clipboard()->setPixmap(m_chart.toPixmap(m_chart.width(), m_chart.height()));
}

} // namespace kx
