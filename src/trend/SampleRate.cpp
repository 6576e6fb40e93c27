#include "trend/SampleRate.h"

namespace kx {

QStringList SampleRate::choices()
{
    return {QStringLiteral("Ultra Fast"), QStringLiteral("Fast"),       QStringLiteral("Medium"),
            QStringLiteral("Slow"),       QStringLiteral("Ultra Slow"), QStringLiteral("Custom")};
}

int SampleRate::factorOf(int index)
{
    static const int kFactors[] = {1, 5, 10, 15, 20};
    return index >= 0 && index < kCustomIndex ? kFactors[index] : 1;
}

void SampleRate::setIndex(int index)
{
    m_index = index >= 0 && index <= kCustomIndex ? index : 0;
    m_factor = m_index == kCustomIndex ? quint16(m_custom) : quint16(factorOf(m_index));
}

void SampleRate::setCustom(qint16 value)
{
    m_custom = value;
    if (m_index == kCustomIndex)
        m_factor = quint16(value);
}

qint16 SampleRate::parseCustom(const QString& text, bool leaving)
{
    // Text that is not a number counts as 0, as the program keeps no error state for it.
    const qint16 value = qint16(text.trimmed().toInt());
    return leaving && value == 0 ? qint16(1) : value;
}

} // namespace kx
