#pragma once

#include <QString>

class QWidget;

namespace kx {

// What an instrument we draw ourselves tells a screen reader: its reading as text (value with
// unit, or "on"/"off"), its number and range when it has one, and for a lamp its state. The
// widget's accessible name names it; a lamp without one goes by its caption.
class InstrumentReading
{
public:
    enum class Kind { Display, Lamp, Control };

    virtual ~InstrumentReading() = default;
    virtual Kind readingKind() const { return Kind::Display; }
    virtual QString readingText() const = 0;
    virtual QString readingCaption() const { return {}; }
    virtual bool hasNumber() const { return true; }
    virtual double readingNumber() const { return 0.0; }
    virtual double readingMinimum() const { return 0.0; }
    virtual double readingMaximum() const { return 0.0; }
    virtual bool lampOn() const { return false; }
};

// Registers the accessibility factory for our instruments once; every instrument calls it when
// it is built, so no window has to.
void installInstrumentAccessibility();

// Tells a listening screen reader that the reading of `widget` changed (value and description).
void announceReading(QWidget* widget, double number);
// Tells it that a lamp went on or off.
void announceLamp(QWidget* widget);

// "311 V", "50.00 Hz", "12": a number with the decimals shown and the unit, if any.
QString readingWithUnit(double value, int decimals, const QString& unit);

} // namespace kx
