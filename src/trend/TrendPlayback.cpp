/*
 * Carries a scanned recording's scaling into the window settings, and gives the references and
 * values that playback draws. Minima and maxima become two-decimal texts, the same form the
 * scaling edits store.
 */
#include "trend/TrendPlayback.h"

#include "files/TrendFileReader.h"
#include "model/ParameterRecord.h"
#include "model/ProgramMemory.h"
#include "services/PromptService.h"
#include "trend/TrendDisplaySettings.h"

namespace kx::TrendPlayback {

bool applyScaling(const ScannedTrendFile& file, TrendDisplaySettings& settings, PromptService& prompt)
{
    if (file.scalingComplete) {
        for (std::size_t i = 0; i < 6; ++i) {
            settings.minimumTexts[i] = QString::number(file.minima[i], 'f', 2);
            settings.maximumTexts[i] = QString::number(file.maxima[i], 'f', 2);
        }
    }
    if (file.unitsComplete)
        settings.units = file.units;
    if (file.scaleActiveComplete) {
        // The boxes are cleared whenever the file's flags are complete. The question is asked only
        // if at least one flag is set.
        settings.scaleActive.fill(false);
        bool any = false;
        for (bool active : file.scaleActive)
            any = any || active;
        if (any && prompt.message(PromptKind::Confirmation, kSpecialScalingQuestion, PromptButtons::YesNo) ==
                       PromptAnswer::Yes)
            settings.scaleActive = file.scaleActive;
    }
    return file.scalingComplete;
}

TrendBaseValues bases(const ProgramMemory& memory)
{
    TrendBaseValues b;
    b.RefFrequency = 60.0f;
    b.RefVoltage = 460.0f;
    b.RefCurrent = memory.quantities.RatedOutputCurrent;
    return b;
}

double value(const ParameterRecord& record, double recorded)
{
    // Values of 0.5 and above count as 1.
    return isTrendBitKind(record.EditType) ? (recorded >= 0.5 ? 1.0 : 0.0) : recorded;
}

} // namespace kx::TrendPlayback
