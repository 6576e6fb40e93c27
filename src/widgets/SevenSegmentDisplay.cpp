/*
 * Keeps one integer of digits plus a count of decimals: setValue stores an integer, setFixed
 * stores the value scaled by 10^decimals, and shownNumber divides it back. paintEvent writes the
 * digits right-aligned into equal cells and adds a minus sign and a decimal point. drawDigit
 * lights the bars of one cell from a bit mask.
 */
#include "widgets/SevenSegmentDisplay.h"

#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace kx {

namespace {
// Segments a..g as bits 0..6.
constexpr int kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
constexpr int kMinus = 0x40;
} // namespace

SevenSegmentDisplay::SevenSegmentDisplay(int digits, QWidget* parent)
    : QWidget(parent), m_digits(qMax(1, digits))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    installInstrumentAccessibility();
}

double SevenSegmentDisplay::shownNumber() const
{
    return m_value / std::pow(10.0, m_decimals);
}

void SevenSegmentDisplay::setUnit(const QString& unit)
{
    m_unit = unit;
}

void SevenSegmentDisplay::setValue(int value)
{
    // A repeated value returns early only in integer mode; after setFixed, the same integer still
    // clears the decimals.
    if (value == m_value && m_decimals == 0)
        return;
    m_value = value;
    m_decimals = 0;
    announceReading(this, value);
    update();
}

void SevenSegmentDisplay::setFixed(double value, int decimals)
{
    // Capped at digits - 1 to keep a digit before the point; 3.14159 with 2 decimals stores 314.
    decimals = qBound(0, decimals, m_digits - 1);
    const int scaled = int(std::lround(value * std::pow(10.0, decimals)));
    if (scaled == m_value && decimals == m_decimals)
        return;
    m_value = scaled;
    m_decimals = decimals;
    announceReading(this, shownNumber());
    update();
}

void SevenSegmentDisplay::setSegmentColour(const QColor& colour)
{
    m_on = colour;
    update();
}

QSize SevenSegmentDisplay::sizeHint() const
{
    return {m_digits * 16 + 8, 28};
}

void SevenSegmentDisplay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::black);
    QString text = QString::number(std::abs(m_value));
    // Fixed-point values keep a digit before the point: "0.05", not ".05".
    if (text.size() < m_decimals + 1)
        text = QString(m_decimals + 1 - text.size(), QLatin1Char('0')) + text;
    // Only the lowest digits fit: 123456 on five digits shows 23456.
    if (text.size() > m_digits)
        text = text.right(m_digits);
    const double cellW = (width() - 8.0) / m_digits;
    for (int i = 0; i < m_digits; ++i) {
        const int fromRight = m_digits - 1 - i;
        int segments = 0;
        // Cells are counted from the right, so the digits are right-aligned and the leading cells
        // stay dark; a negative value puts the minus in the cell just left of its digits.
        if (fromRight < text.size())
            segments = kDigitSegments[text.at(text.size() - 1 - fromRight).digitValue()];
        else if (m_value < 0 && fromRight == text.size())
            segments = kMinus;
        const QRectF cell(4 + i * cellW, 4, cellW, height() - 8.0);
        drawDigit(p, cell, segments);
        // The point goes at the bottom right of the cell that has as many cells to its right as
        // there are decimals, so 314 with 2 decimals shows 3.14.
        if (m_decimals > 0 && fromRight == m_decimals) {
            const double d = qMax(2.0, cell.height() / 9.0);
            p.setBrush(m_on);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(cell.right() - d * 1.2, cell.bottom() - d, d, d));
        }
    }
}

void SevenSegmentDisplay::drawDigit(QPainter& p, const QRectF& cell, int segments)
{
    const double w = cell.width() * 0.62;
    const double h = cell.height();
    const double t = qMax(2.0, h / 9.0);
    const double x = cell.left() + (cell.width() - w) / 2;
    const double y = cell.top();
    const QRectF bars[7] = {{x + t / 2, y, w - t, t},                     // a
                            {x + w - t, y + t / 2, t, h / 2 - t},         // b
                            {x + w - t, y + h / 2 + t / 2, t, h / 2 - t}, // c
                            {x + t / 2, y + h - t, w - t, t},             // d
                            {x, y + h / 2 + t / 2, t, h / 2 - t},         // e
                            {x, y + t / 2, t, h / 2 - t},                 // f
                            {x + t / 2, y + h / 2 - t / 2, w - t, t}};    // g
    // Unlit bars are drawn in a much darker shade, so every segment of the cell stays faintly
    // visible.
    const QColor off = m_on.darker(600);
    for (int s = 0; s < 7; ++s)
        p.fillRect(bars[s], segments & (1 << s) ? m_on : off);
}

} // namespace kx
