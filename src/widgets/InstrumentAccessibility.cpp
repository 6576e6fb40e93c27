/*
 * Gives self-drawn instruments an accessibility interface by installing a Qt factory that
 * recognises any widget that also derives from InstrumentReading. The wrapper maps the reading's
 * kind to a role and state. When the reading has a number, it also exposes the value and range
 * through QAccessibleValueInterface. Widgets call installInstrumentAccessibility in their
 * constructors, then announceReading or announceLamp when their reading changes, so a screen
 * reader asks again for the text and value served here.
 */
#include "widgets/InstrumentAccessibility.h"

#include <QAbstractSlider>
#include <QAccessibleWidget>
#include <QWidget>

namespace kx {

namespace {

class InstrumentAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    // m_reading is the wrapped widget itself, seen as InstrumentReading by the factory, so it
    // lives exactly as long as the widget.
    InstrumentAccessible(QWidget* widget, const InstrumentReading& reading)
        : QAccessibleWidget(widget, roleOf(reading)), m_reading(reading)
    {
    }

    static QAccessible::Role roleOf(const InstrumentReading& r)
    {
        // Roles screen readers know: a lamp reads as a (read-only) check box, a gauge or display as
        // a progress bar with its value, a knob as a dial.
        switch (r.readingKind()) {
        case InstrumentReading::Kind::Lamp:
            return QAccessible::CheckBox;
        case InstrumentReading::Kind::Control:
            return QAccessible::Dial;
        case InstrumentReading::Kind::Display:
            break;
        }
        return QAccessible::ProgressBar;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // Without a number the value interface is withheld, and a reader has only the text.
        if (t == QAccessible::ValueInterface && m_reading.hasNumber())
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? m_reading.readingCaption() : name;
        }
        case QAccessible::Description:
        case QAccessible::Value: {
            // A description the window set explains the instrument; the reading follows it.
            const QString extra = widget()->accessibleDescription();
            const QString reading = m_reading.readingText();
            return extra.isEmpty() ? reading : reading + QStringLiteral(", ") + extra;
        }
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (m_reading.readingKind() == InstrumentReading::Kind::Lamp) {
            s.checkable = true;
            s.checked = m_reading.lampOn();
        }
        // Only controls are left writable for a screen reader.
        if (m_reading.readingKind() != InstrumentReading::Kind::Control)
            s.readOnly = true;
        return s;
    }

    QVariant currentValue() const override { return m_reading.readingNumber(); }
    void setCurrentValue(const QVariant& value) override
    {
        // Only slider-based instruments such as Knob accept a value, truncated to int; the others
        // ignore it.
        if (auto* slider = qobject_cast<QAbstractSlider*>(widget()))
            slider->setValue(value.toInt());
    }
    QVariant maximumValue() const override { return m_reading.readingMaximum(); }
    QVariant minimumValue() const override { return m_reading.readingMinimum(); }
    QVariant minimumStepSize() const override
    {
        // Controls move in whole steps; other kinds report 0.
        return m_reading.readingKind() == InstrumentReading::Kind::Control ? QVariant(1) : QVariant(0);
    }

private:
    const InstrumentReading& m_reading;
};

QAccessibleInterface* instrumentFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // Returning nullptr lets Qt fall back to its other factories and built-in interfaces.
    if (!widget)
        return nullptr;
    if (const auto* reading = dynamic_cast<const InstrumentReading*>(widget))
        return new InstrumentAccessible(widget, *reading);
    return nullptr;
}

} // namespace

void installInstrumentAccessibility()
{
    // The static local is initialised once, so the factory is installed a single time however many
    // instruments are built.
    static const bool installed = [] {
        QAccessible::installFactory(instrumentFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

void announceReading(QWidget* widget, double number)
{
    QAccessibleValueChangeEvent value(widget, number);
    QAccessible::updateAccessibility(&value);
    // The description also carries the reading, so it is flagged as changed along with the value.
    QAccessibleEvent description(widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);
}

void announceLamp(QWidget* widget)
{
    // The event's state marks which flag changed, not its new value; lampOn supplies the value
    // when the reader asks.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent state(widget, changed);
    QAccessible::updateAccessibility(&state);
    QAccessibleEvent description(widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);
}

QString readingWithUnit(double value, int decimals, const QString& unit)
{
    // Negative decimals are treated as 0.
    const QString number = QString::number(value, 'f', qMax(0, decimals));
    return unit.isEmpty() ? number : number + QLatin1Char(' ') + unit;
}

} // namespace kx
