#pragma once

#include <QColor>
#include <QWidget>

namespace kx {

// A round indicator lamp with an optional caption beside it.
class LedIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit LedIndicator(const QString& caption = QString(), QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);
    void toggle() { setOn(!m_on); }
    void setColour(const QColor& colour);
    QColor colour() const { return m_colour; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    QColor m_colour{Qt::red};
    bool m_on = false;
};

} // namespace kx
