/*
 * Declares an on/off lamp widget whose accessible reading is the word on or off, with the caption
 * as its reading caption and no number.
 */
#pragma once

#include "widgets/InstrumentAccessibility.h"

#include <QColor>
#include <QWidget>

namespace kx {

// A round indicator lamp with an optional caption beside it.
class LedIndicator : public QWidget, public InstrumentReading
{
    Q_OBJECT

public:
    explicit LedIndicator(const QString& caption = QString(), QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);
    // Goes through setOn, so a toggle is announced and repainted like any other change.
    void toggle() { setOn(!m_on); }
    void setColour(const QColor& colour);
    QColor colour() const { return m_colour; }

    QSize sizeHint() const override;

    Kind readingKind() const override { return Kind::Lamp; }
    QString readingText() const override;
    QString readingCaption() const override { return m_caption; }
    // A lamp offers no numeric reading; lampOn reports its state instead.
    bool hasNumber() const override { return false; }
    bool lampOn() const override { return m_on; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    QColor m_colour{Qt::red};
    bool m_on = false;
};

} // namespace kx
