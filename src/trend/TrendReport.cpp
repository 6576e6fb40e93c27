#include "trend/TrendReport.h"

#include <QPainter>

namespace kx {

QString TrendReport::signalText(const QString& signal, const QString& node, bool withNode)
{
    return withNode ? signal + QStringLiteral(", ") + node : signal;
}

void TrendReport::paintPage(QPainter& p, int) const
{
    const TrendReportContent& c = m_content;
    const QRectF band = ReportPainting::pageFrame(p, c.title, c.footTitle, c.date, c.time);
    const QFont heading = ReportPainting::arial(10, true);
    const QFont body = ReportPainting::arial(9);
    double y = band.top();
    ReportPainting::text(p, heading, band.left(), y, 20, QStringLiteral("Signals:"), 200);
    y += 22;
    const double column = band.width() / 2;
    for (int k = 0; k < 6; ++k) {
        const double x = band.left() + (k / 3) * column;
        const double top = y + (k % 3) * 20;
        ReportPainting::text(p, body, x, top, 20, QStringLiteral("%1:").arg(k + 1), 20);
        const QRectF swatch(x + 22, top + 4, 24, 12);
        p.fillRect(swatch,
                   c.colours[std::size_t(k)].isValid() ? c.colours[std::size_t(k)] : QColor(Qt::white));
        p.setPen(QPen(Qt::black, 1.0));
        p.drawRect(swatch);
        ReportPainting::text(p, body, x + 54, top, 20, c.signalTexts[std::size_t(k)], column - 60);
    }
    y += 3 * 20 + 12;
    // The chart picture at its own proportions, as wide as the band allows.
    double pictureHeight = 470;
    if (!c.picture.isNull()) {
        const QSizeF size =
            QSizeF(c.picture.size()).scaled(QSizeF(band.width(), pictureHeight), Qt::KeepAspectRatio);
        const QRectF target(band.left() + (band.width() - size.width()) / 2, y, size.width(), size.height());
        p.drawImage(target, c.picture);
        pictureHeight = size.height();
    }
    // The description takes what the picture leaves, up to a third of the page.
    y += pictureHeight + 30;
    y = qMax(y, band.bottom() - 320);
    const QRectF memo(band.left(), y, band.width(), qMax(60.0, band.bottom() - y));
    ReportPainting::framedMemo(p, memo, QStringLiteral("Description:"), c.description);
}

} // namespace kx
