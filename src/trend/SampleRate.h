#pragma once

#include <QString>
#include <QStringList>

namespace kx {

// How many complete scan cycles make one recorded line: the "Sample Rate" choices and the
// custom value of the "Sample Rate" dialog.
class SampleRate
{
public:
    static constexpr int kCustomIndex = 5;

    static QStringList choices();
    // 1, 5, 10, 15, 20 for the fixed choices.
    static int factorOf(int index);

    int index() const { return m_index; }
    // "Custom" takes the custom value.
    void setIndex(int index);
    qint16 custom() const { return m_custom; }
    void setCustom(qint16 value);
    // Cycles per recorded line; a negative custom value counts as its unsigned 16-bit form.
    quint16 factor() const { return m_factor; }
    QString text() const { return choices().value(m_index); }

    // The dialog's box: Enter keeps the number as typed, leaving it turns 0 into 1.
    static qint16 parseCustom(const QString& text, bool leaving);

private:
    int m_index = 0;
    qint16 m_custom = 10;
    quint16 m_factor = 1;
};

} // namespace kx
