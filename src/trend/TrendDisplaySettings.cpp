/*
 * Loads, checks and stores the trend window's settings through SettingsStore under one key, in
 * sections for display choices, colours, scaling and per-signal line widths. The values hold what
 * was stored only after load has run. save writes back everything but the colours, which
 * saveColour stores one at a time. The scaling edits keep minimum and maximum as two-decimal
 * texts, and scaling() turns them into the numbers PercentOf uses.
 */
#include "trend/TrendDisplaySettings.h"

#include "services/SettingsStore.h"
#include "trend/TimeSpan.h"

#include <QtGlobal>

namespace kx {

namespace {
const QString kOsc = QStringLiteral("OSC");
const QString kScale = QStringLiteral("SCALE");
const QString kColours = QStringLiteral("COLORS");
constexpr double kScaleLimit = 2000.0;

QString twoDecimals(double v)
{
    return QString::number(v, 'f', 2);
}
} // namespace

const std::array<quint32, TrendDisplaySettings::kChannels> TrendDisplaySettings::kDefaultColours = {
    16711680, 8388736, 16776960, 255, 0, 65280};

// The array members start empty, so the default scaling texts are set here.
TrendDisplaySettings::TrendDisplaySettings()
{
    for (int k = 0; k < kChannels; ++k) {
        minimumTexts[std::size_t(k)] = QStringLiteral("0.00");
        maximumTexts[std::size_t(k)] = QStringLiteral("100.00");
    }
}

QString TrendDisplaySettings::key()
{
    return SettingsStore::keyUnder(QStringLiteral("OSC\\SETTINGS"));
}

void TrendDisplaySettings::load(SettingsStore& s)
{
    const QString k = key();
    legend = s.readBool(k, kOsc, QStringLiteral("LEGEND"), false);
    ampm = s.readBool(k, kOsc, QStringLiteral("AMPM"), false);
    grid = s.readInt(k, kOsc, QStringLiteral("Grid"), 0);
    // An out-of-range grid falls back to 0 without being written back.
    if (grid > kGridNone || grid < 0)
        grid = 0;
    yRanging = s.readInt(k, kOsc, QStringLiteral("YSCALE"), 0);
    if (yRanging < 0 || yRanging > 1) {
        yRanging = 0;
        s.writeInt(k, kOsc, QStringLiteral("YSCALE"), 0);
    }
    timeBase = s.readInt(k, kOsc, QStringLiteral("TIMEBASE"), TimeSpan::kDefaultIndex);
    if (timeBase < 0 || timeBase >= TimeSpan::choices().size()) {
        timeBase = TimeSpan::kDefaultIndex;
        s.writeInt(k, kOsc, QStringLiteral("TIMEBASE"), timeBase);
    }
    knob = s.readInt(k, kOsc, QStringLiteral("TIMEBASE_KNB"), TimeSpan::kDefaultKnob);
    // A bad knob resets the time base index as well, so both return to their defaults together.
    if (knob < 1 || knob > 100) {
        timeBase = TimeSpan::kDefaultIndex;
        knob = TimeSpan::kDefaultKnob;
        s.writeInt(k, kOsc, QStringLiteral("TIMEBASE_KNB"), knob);
    }
    autoY = s.readBool(k, kOsc, QStringLiteral("AUTOY"), true);
    maxAdjust = s.readBool(k, kOsc, QStringLiteral("MAXY"), true);
    minAdjust = s.readBool(k, kOsc, QStringLiteral("MINY"), true);
    realValues = s.readBool(k, kOsc, QStringLiteral("REALVAL"), false);
    for (int c = 0; c < kChannels; ++c) {
        const std::size_t i = std::size_t(c);
        const QString n = QString::number(c + 1);
        bool ok = false;
        // Colours are stored as decimal text. Text that does not parse gives the channel's
        // default, and any bits above the low 24 are dropped.
        const quint32 colour =
            s.readString(k, kColours, QStringLiteral("COLORSIG") + n, QString::number(kDefaultColours[i]))
                .toUInt(&ok);
        colours[i] = ok ? colour & 0xFFFFFF : kDefaultColours[i];
        lineWidths[i] = s.readInt(k, QStringLiteral("SIGNAL") + n, QStringLiteral("CHANNELLW") + n, 1);
        // A width index outside 0..3 becomes index 0.
        if (lineWidths[i] > 3 || lineWidths[i] < 0)
            lineWidths[i] = 0;
        minimumTexts[i] =
            s.readString(k, kScale, QStringLiteral("OSCALE%1MIN").arg(n), QStringLiteral("0.00"));
        maximumTexts[i] =
            s.readString(k, kScale, QStringLiteral("OSCALE%1MAX").arg(n), QStringLiteral("100.00"));
        scaleActive[i] = s.readBool(k, kScale, QStringLiteral("OSCALE_ACTIVE") + n, false);
        // Units are cut to three characters.
        units[i] = s.readString(k, kScale, QStringLiteral("OSCALE_UNIT") + n, QString()).left(3);
    }
}

void TrendDisplaySettings::save(SettingsStore& s) const
{
    const QString k = key();
    s.writeBool(k, kOsc, QStringLiteral("LEGEND"), legend);
    s.writeBool(k, kOsc, QStringLiteral("AMPM"), ampm);
    s.writeInt(k, kOsc, QStringLiteral("Grid"), grid);
    s.writeInt(k, kOsc, QStringLiteral("YSCALE"), yRanging);
    s.writeInt(k, kOsc, QStringLiteral("TIMEBASE"), timeBase);
    s.writeInt(k, kOsc, QStringLiteral("TIMEBASE_KNB"), knob);
    s.writeBool(k, kOsc, QStringLiteral("AUTOY"), autoY);
    s.writeBool(k, kOsc, QStringLiteral("MAXY"), maxAdjust);
    s.writeBool(k, kOsc, QStringLiteral("MINY"), minAdjust);
    s.writeBool(k, kOsc, QStringLiteral("REALVAL"), realValues);
    for (int c = 0; c < kChannels; ++c) {
        const std::size_t i = std::size_t(c);
        const QString n = QString::number(c + 1);
        s.writeInt(k, QStringLiteral("SIGNAL") + n, QStringLiteral("CHANNELLW") + n, lineWidths[i]);
        s.writeString(k, kScale, QStringLiteral("OSCALE%1MIN").arg(n), minimumTexts[i]);
        s.writeString(k, kScale, QStringLiteral("OSCALE%1MAX").arg(n), maximumTexts[i]);
        s.writeBool(k, kScale, QStringLiteral("OSCALE_ACTIVE") + n, scaleActive[i]);
        s.writeString(k, kScale, QStringLiteral("OSCALE_UNIT") + n, units[i]);
    }
    // Flushes once, after all the writes.
    s.sync();
}

void TrendDisplaySettings::saveColour(SettingsStore& s, int channel, quint32 colour)
{
    s.writeString(key(), kColours, QStringLiteral("COLORSIG") + QString::number(channel),
                  QString::number(colour));
    // Stored at once, so a colour chosen outside save() is kept without it.
    s.sync();
}

ChannelScaling TrendDisplaySettings::scaling(int channel) const
{
    const std::size_t i = std::size_t(channel - 1);
    // Text that is not a number counts as 0, as the program keeps no error state for it.
    return {scaleActive[i], minimumTexts[i].trimmed().toDouble(), maximumTexts[i].trimmed().toDouble(),
            units[i]};
}

// Rejects a minimum above the current maximum before clamping, then stores the clamped value as
// text. With maximum "100.00", the text "150" is refused and nothing changes, while "-2500" passes
// and is stored as "-2000.00". Text that is not a number counts as 0. message is written only on
// refusal and must then point to a string.
bool TrendDisplaySettings::setMinimumText(int channel, const QString& text, QString* message)
{
    const std::size_t i = std::size_t(channel - 1);
    const double v = text.trimmed().toDouble();
    if (v > maximumTexts[i].trimmed().toDouble()) {
        *message = QStringLiteral("Minimum level exceeds maximum level!");
        return false;
    }
    minimumTexts[i] = twoDecimals(qBound(-kScaleLimit, v, kScaleLimit));
    return true;
}

// Works like setMinimumText, and the check uses the unclamped value: "2500" against minimum "0.00"
// is accepted and stored as "2000.00".
bool TrendDisplaySettings::setMaximumText(int channel, const QString& text, QString* message)
{
    const std::size_t i = std::size_t(channel - 1);
    const double v = text.trimmed().toDouble();
    if (v < minimumTexts[i].trimmed().toDouble()) {
        *message = QStringLiteral("Minimum level exceeds maximum level!");
        return false;
    }
    maximumTexts[i] = twoDecimals(qBound(-kScaleLimit, v, kScaleLimit));
    return true;
}

quint32 rgbFromWindowsColour(quint32 c)
{
    // Swaps the low and high bytes and sets full alpha: 0x00123456 becomes 0xFF563412.
    return 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

quint32 windowsColourFromRgb(quint32 rgb)
{
    // Drops the alpha and swaps back: 0xFF563412 becomes 0x00123456.
    return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

} // namespace kx
