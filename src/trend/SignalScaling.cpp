/*
 * Reads and writes the gauge maxima in section SCALE under the SCL\SETTINGS key. Each slot's entry
 * name is a base plus the slot number. load reads both the monitor and the trend maxima through
 * limit(). acceptMonitor keeps the box's value unlimited and writes its text back as typed.
 */
#include "trend/SignalScaling.h"

#include "services/SettingsStore.h"

namespace kx {

namespace {
const QString kSection = QStringLiteral("SCALE");

QString slotName(const char* base, int slot)
{
    // For example, base "MSCALE" and slot 3 give "MSCALE3".
    return QLatin1String(base) + QString::number(slot);
}
} // namespace

QString SignalScaling::key()
{
    return SettingsStore::keyUnder(QStringLiteral("SCL\\SETTINGS"));
}

void SignalScaling::load(SettingsStore& store)
{
    for (int slot = 1; slot <= kSlots; ++slot) {
        // Slots count from 1 and array indices from 0, so slot 6 maps to index 5.
        const std::size_t i = std::size_t(slot - 1);
        for (auto [base, target] :
             {std::pair{"OSCALE", &trendMaximum[i]}, std::pair{"MSCALE", &monitorMaximum[i]}}) {
            bool ok = false;
            // A missing entry reads as "100.0", the same value the arrays start with.
            const double v = store.readString(key(), kSection, slotName(base, slot), QStringLiteral("100.0"))
                                 .trimmed()
                                 .toDouble(&ok);
            // Held to the box's limits: a hand-edited value must not turn a gauge upside down.
            if (ok)
                *target = limit(v);
        }
    }
}

void SignalScaling::acceptMonitor(SettingsStore& store, int slot, const QString& text, bool active)
{
    const std::size_t i = std::size_t(slot - 1);
    // Taken as parsed, without limit(). The stored text is the raw text, so a later load() reads
    // it back through limit(). The slot must be within 1..kSlots.
    monitorMaximum[i] = parse(text);
    monitorActive[i] = active;
    store.writeString(key(), kSection, slotName("MSCALE", slot), text);
}

ChannelScaling SignalScaling::monitorScaling(int slot) const
{
    ChannelScaling s;
    s.active = monitorActive[std::size_t(slot - 1)];
    s.maximum = monitorMaximum[std::size_t(slot - 1)];
    return s;
}

double SignalScaling::parse(const QString& text)
{
    return text.trimmed().toDouble();
}

double SignalScaling::limit(double value)
{
    // For example, 2500 becomes 2000, 0 and -5 become 1, and 0.5 stays 0.5 because only values of
    // 0 or less are raised.
    if (value > kLargest)
        return kLargest;
    if (value <= 0.0)
        return kSmallest;
    return value;
}

QString SignalScaling::text(double value)
{
    // For example, 37.5 becomes "37.50".
    return QString::number(value, 'f', 2);
}

} // namespace kx
