#pragma once

#include "trend/TrendConversion.h"

#include <QString>

namespace kx {

class ProgramMemory;
class PromptService;
struct ParameterRecord;
struct ScannedTrendFile;
struct TrendDisplaySettings;

// What opening a recording needs besides the reader: the scaling a scanned file brings to the
// window, and the 100 % references a played-back value is drawn against.
namespace TrendPlayback {

inline const QString kSpecialScalingQuestion = QStringLiteral(
    "This trend file contains special scaling, would you like to activate the special scaling?");

// Takes over the file's minima and maxima (when complete and in order), its units (when complete)
// and its scale-active flags: all boxes are cleared, and the file's flags are ticked only when the
// user agrees to the special scaling. True when the minima and maxima were applied.
bool applyScaling(const ScannedTrendFile& file, TrendDisplaySettings& settings, PromptService& prompt);

// Playback references: 60 Hz for frequencies, 460 V for voltages, the drive model's rated current
// for currents, the record's Max otherwise and 1 for terminal bits; the drive of the recording is
// not asked, so these are fixed.
TrendBaseValues bases(const ProgramMemory& memory);

// A recorded value as the chart takes it: terminal bits rounded to 0 or 1.
double value(const ParameterRecord& record, double recorded);

} // namespace TrendPlayback

} // namespace kx
