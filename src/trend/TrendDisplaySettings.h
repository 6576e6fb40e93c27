#pragma once

#include "trend/TrendConversion.h"

#include <QString>

#include <array>

namespace kx {

class SettingsStore;

// The trend window's stored settings (key OSC\SETTINGS): display choices, trace colours, line
// widths and the custom scaling of the six channels. Values out of range come back as their
// defaults, some written back at once.
struct TrendDisplaySettings
{
    static constexpr int kChannels = 6;
    static constexpr int kGridNone = 5;
    static const std::array<quint32, kChannels>
        kDefaultColours; // Windows colour values, blue in the high byte

    bool legend = false;
    bool ampm = false;
    int grid = 0;     // 0..4 line style, 5 none
    int yRanging = 0; // 0 "Positive only", 1 "Pos/Neg"
    int timeBase = 1; // index of TimeSpan::choices()
    int knob = 50;    // PKNOB 1..100
    bool autoY = true;
    bool maxAdjust = true;
    bool minAdjust = true;
    bool realValues = false;
    std::array<quint32, kChannels> colours = kDefaultColours;
    std::array<int, kChannels> lineWidths{1, 1, 1, 1, 1, 1}; // index: width 2 x i + 2

    // Custom scaling, minimum and maximum kept as their edit texts.
    std::array<bool, kChannels> scaleActive{};
    std::array<QString, kChannels> minimumTexts{};
    std::array<QString, kChannels> maximumTexts{};
    std::array<QString, kChannels> units{};

    static QString key();
    TrendDisplaySettings();
    void load(SettingsStore& store);
    // Everything but the colours, which are stored when they change.
    void save(SettingsStore& store) const;
    static void saveColour(SettingsStore& store, int channel, quint32 colour);

    ChannelScaling scaling(int channel) const; // 1..6

    // Editing a scaling box: the text as a number, checked against the other limit and held to
    // -2000..2000. False (nothing changed) with the message to show.
    bool setMinimumText(int channel, const QString& text, QString* message);
    bool setMaximumText(int channel, const QString& text, QString* message);
};

// A Windows colour value (0x00BBGGRR) as 0xAARRGGBB and back.
quint32 rgbFromWindowsColour(quint32 colour);
quint32 windowsColourFromRgb(quint32 rgb);

} // namespace kx
