/*
 * Turns a report into its output formats and saves it. Text-like formats come from the
 * ReportDocument itself. The others go through a page layout, painted page by page onto a paged
 * device with a transform from report units of 1/96 inch to device pixels, or painted as one tall
 * strip of stacked pages into an image or a metafile recorder. renderPages and render pick the
 * writer by format, and the export functions treat empty bytes as failure before saving.
 */
#include "report/MetafileRecorder.h"
#include "report/ReportDocument.h"
#include "report/ReportLayout.h"
#include "report/ReportWriters.h"

#include "files/FileSaveCause.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <gif_lib.h>

#include <algorithm>

namespace kx {

namespace ReportWriters {

namespace {

// Device pixels per report unit on a paged device, and the page origin in device pixels.
void beginPage(QPainter& painter, const QPagedPaintDevice& device)
{
    const QPageLayout layout = device.pageLayout();
    const double resolution = device.logicalDpiX();
    // The device's origin sits at its margins; the report adds its own.
    const QRectF paint = layout.paintRectPixels(int(resolution));
    // The transform is rebuilt for each page, and translating back by the paint rectangle's origin
    // makes report coordinates count from the paper's edge; the scale applies before the
    // translation, so the translation stays in device pixels, and at 600 dpi one report unit is
    // 6.25 device pixels.
    painter.resetTransform();
    painter.translate(-paint.left(), -paint.top());
    painter.scale(resolution / 96.0, resolution / 96.0);
}

int gifWrite(GifFileType* gif, const GifByteType* bytes, int length)
{
    // UserData is the QByteArray handed to EGifOpen, and returning the full length tells giflib
    // that everything was written.
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
    return length;
}

} // namespace

bool paint(const ReportPages& layout, QPagedPaintDevice& device)
{
    // Every device gets Letter portrait with 12.7 mm margins, set before painting begins.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                     QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int page = 0; page < layout.pageCount(); ++page) {
        // Each page after the first needs a new page, since the first is the one the painter began
        // on.
        if (page > 0 && !device.newPage())
            return false;
        beginPage(painter, device);
        layout.paintPage(painter, page);
    }
    return painter.end();
}

bool paintLines(const QStringList& lines, QPagedPaintDevice& device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    qsizetype longest = 0;
    for (const QString& line : lines)
        longest = std::max(longest, line.size());
    const int width = painter.viewport().width();
    // The longest line counted in 'M's bounds the width of any line in this fixed-pitch font, and
    // too wide a text shrinks the font in proportion, to no less than 5 pt: 6000 px of text on a
    // 4800 px viewport gives 8 pt.
    const double wide = QFontMetricsF(font, &device).horizontalAdvance(QString(longest, QLatin1Char('M')));
    if (wide > width)
        font.setPointSizeF(std::max(5.0, 10.0 * width / wide));
    painter.setFont(font);
    const QFontMetrics metrics(font, &device);
    const int height = painter.viewport().height();
    int y = metrics.ascent();
    for (const QString& line : lines) {
        // A new page starts when the next baseline would leave no room for the descent above the
        // bottom of the viewport.
        if (y > height - metrics.descent()) {
            if (!device.newPage())
                return false;
            y = metrics.ascent();
        }
        painter.drawText(0, y, line);
        y += metrics.lineSpacing();
    }
    return painter.end();
}

QByteArray pdf(const ReportPages& pages, QString* error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setTitle(pages.title());
        writer.setCreator(QStringLiteral("KX Link"));
        if (!paint(pages, writer)) {
            if (error)
                *error = QStringLiteral("the PDF could not be drawn");
            return {};
        }
    }
    return bytes;
}

QImage pageStrip(const ReportPages& layout)
{
    QImage image(ReportPages::kPageWidth, ReportPages::kPageHeight * layout.pageCount(),
                 QImage::Format_RGB32);
    // A page count too large for memory yields a null image, which the callers report as lack of
    // memory.
    if (image.isNull())
        return image;
    image.setDotsPerMeterX(3780); // 96 dots per inch
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (int page = 0; page < layout.pageCount(); ++page) {
        painter.resetTransform();
        painter.translate(0, page * ReportPages::kPageHeight);
        layout.paintPage(painter, page);
    }
    return image;
}

QByteArray image(const ReportPages& pages, const char* qtFormat, QString* error)
{
    const QImage strip = pageStrip(pages);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, qtFormat);
    // Quality is used by formats that take one, such as JPEG.
    writer.setQuality(90);
    if (strip.isNull() || !writer.write(strip)) {
        if (error)
            *error = strip.isNull() ? QStringLiteral("no memory for the picture") : writer.errorString();
        return {};
    }
    return bytes;
}

QByteArray gif(const ReportPages& pages, QString* error)
{
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return QByteArray();
    };
    // Qt writes no GIF; giflib does, from an 8-bit palette picture.
    const QImage strip = pageStrip(pages);
    if (strip.isNull())
        return fail(QStringLiteral("no memory for the picture"));
    const QImage indexed =
        strip.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    QList<QRgb> palette = indexed.colorTable();
    int bits = 1;
    // A GIF colour map holds a power of two of entries, at least 2: 37 colours give 6 bits, a
    // 64-entry map padded with black.
    while ((1 << bits) < palette.size())
        ++bits;
    palette.resize(1 << bits, qRgb(0, 0, 0));

    QByteArray bytes;
    int status = 0;
    GifFileType* file = EGifOpen(&bytes, gifWrite, &status);
    if (!file)
        return fail(QString::fromLatin1(GifErrorString(status)));
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    for (int i = 0; i < palette.size(); ++i)
        map->Colors[i] = {GifByteType(qRed(palette[i])), GifByteType(qGreen(palette[i])),
                          GifByteType(qBlue(palette[i]))};
    bool ok = EGifPutScreenDesc(file, indexed.width(), indexed.height(), bits, 0, map) == GIF_OK &&
              EGifPutImageDesc(file, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < indexed.height(); ++y)
        ok = EGifPutLine(file, const_cast<GifByteType*>(indexed.constScanLine(y)), indexed.width()) == GIF_OK;
    GifFreeMapObject(map);
    if (EGifCloseFile(file, &status) != GIF_OK || !ok)
        return fail(QString::fromLatin1(GifErrorString(status)));
    return bytes;
}

namespace {

std::unique_ptr<MetafileRecorder> recorded(const ReportPages& layout)
{
    auto picture = std::make_unique<MetafileRecorder>(
        QSize(ReportPages::kPageWidth, ReportPages::kPageHeight * layout.pageCount()));
    QPainter painter(picture.get());
    for (int page = 0; page < layout.pageCount(); ++page) {
        painter.resetTransform();
        painter.translate(0, page * ReportPages::kPageHeight);
        layout.paintPage(painter, page);
    }
    // Ending the painter finishes the recording before the recorder is handed to a writer.
    painter.end();
    return picture;
}

} // namespace

QByteArray wmf(const ReportPages& pages, QString* error)
{
    return MetafileWriters::wmf(*recorded(pages), error);
}

QByteArray emf(const ReportPages& pages, QString* error)
{
    return MetafileWriters::emf(*recorded(pages), error);
}

QByteArray renderPages(const ReportPages& pages, ReportFormat format, QString* error)
{
    switch (format) {
    case ReportFormat::Pdf:
        return pdf(pages, error);
    case ReportFormat::Bmp:
        return image(pages, "bmp", error);
    case ReportFormat::Gif:
        return gif(pages, error);
    case ReportFormat::Jpeg:
        return image(pages, "jpeg", error);
    case ReportFormat::Wmf:
        return wmf(pages, error);
    case ReportFormat::Emf:
        return emf(pages, error);
    // Text, RTF, HTML, XHTML and spreadsheet formats have no paged form and end here with an
    // error.
    default:
        if (error)
            *error = QStringLiteral("a paged print-out has no %1 form").arg(reportFormatKey(format));
        return {};
    }
}

QByteArray render(const ReportDocument& document, ReportFormat format, QString* error)
{
    switch (format) {
    case ReportFormat::Text:
        return text(document);
    case ReportFormat::Rtf:
        return rtf(document);
    case ReportFormat::Html:
        return html(document);
    case ReportFormat::Xhtml:
        return xhtml(document);
    case ReportFormat::Xls:
        return xls(document);
    default:
        // Every format not written from the document text goes through a temporary page layout of
        // it.
        return renderPages(ReportLayout(document), format, error);
    }
}

bool paint(const ReportDocument& document, QPagedPaintDevice& device)
{
    // The cast picks the ReportPages overload, and the temporary layout lives until the call
    // returns.
    return paint(static_cast<const ReportPages&>(ReportLayout(document)), device);
}

} // namespace ReportWriters

namespace {

bool saveRendered(const QByteArray& bytes, const QString& reason, const QString& path, QString* error)
{
    // Empty bytes mean the writer failed, so its reason is passed on, or a general one when it
    // gave none.
    if (bytes.isEmpty()) {
        if (error)
            *error = reason.isEmpty() ? QStringLiteral("the report could not be written") : reason;
        return false;
    }
    return saveWithCause(path, bytes, error);
}

} // namespace

bool exportReport(const ReportDocument& document, ReportFormat format, const QString& path, QString* error)
{
    QString reason;
    const QByteArray bytes = ReportWriters::render(document, format, &reason);
    return saveRendered(bytes, reason, path, error);
}

bool exportPages(const ReportPages& pages, ReportFormat format, const QString& path, QString* error)
{
    QString reason;
    const QByteArray bytes = ReportWriters::renderPages(pages, format, &reason);
    return saveRendered(bytes, reason, path, error);
}

QString reportFormatKey(ReportFormat format)
{
    // The array is indexed by the enum value, so the keys must stay in the order of ReportFormat's
    // enumerators.
    static const char* const keys[] = {"txt", "rtf", "htm", "xhtml", "xls", "pdf",
                                       "bmp", "gif", "jpg", "wmf",   "emf"};
    return QString::fromLatin1(keys[int(format)]);
}

std::optional<ReportFormat> reportFormatFromKey(const QString& key)
{
    for (ReportFormat format : kReportFormats) {
        // A linear, case-insensitive search: "PDF" and "pdf" both give ReportFormat::Pdf, and an
        // unknown key gives nullopt.
        if (reportFormatKey(format).compare(key, Qt::CaseInsensitive) == 0)
            return format;
    }
    return std::nullopt;
}

} // namespace kx
