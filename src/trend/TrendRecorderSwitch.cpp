/*
 * Turns the trend recorder on and off and saves recordings, working through TrendAcquisition,
 * TrendFileWriter and the prompts. m_save saves the temporary recording and reports whether it
 * succeeded. Recording starts only after its header is written. switchOff closes the writer before
 * acquisition is told the recorder is off.
 */
#include "trend/TrendRecorderSwitch.h"

#include "services/PromptService.h"
#include "trend/TrendAcquisition.h"
#include "trend/TrendFileWriter.h"

#include <QFileInfo>

#include <algorithm>

namespace kx {

TrendRecorderSwitch::TrendRecorderSwitch(TrendAcquisition& acquisition, TrendFileWriter& writer,
                                         PromptService& prompt, std::function<bool()> save)
    : m_acquisition(acquisition), m_writer(writer), m_prompt(prompt), m_save(std::move(save))
{
}

bool TrendRecorderSwitch::switchOn(const TrendFileHeader& header)
{
    if (m_acquisition.playbackOnly()) {
        m_prompt.information(QStringLiteral("Option not active, playback mode only!"));
        return false;
    }
    const auto& indexes = header.signalIndexes;
    // At least one channel needs a positive signal index.
    if (std::none_of(indexes.begin(), indexes.end(), [](int index) { return index > 0; })) {
        m_prompt.information(QStringLiteral("No signal(s) selected!"));
        return false;
    }
    if (QFileInfo::exists(TrendFileWriter::temporaryPath()) && m_writer.hasUnsavedData()) {
        const PromptAnswer a = m_prompt.message(
            PromptKind::Information, QStringLiteral("Save previous recording?"), PromptButtons::YesNoCancel);
        if (a == PromptAnswer::Cancel)
            return false;
        // A save that did not happen keeps the previous recording: the new one does not start.
        if (a == PromptAnswer::Yes && !m_save())
            return false;
    }
    if (!m_writer.WriteTrendHeader(TrendFileWriter::temporaryPath(), header))
        return false;
    // The new file starts with nothing to save. Acquisition is told only now, so no cycle is
    // recorded before the header exists.
    m_writer.setUnsavedData(false);
    m_acquisition.setRecorderOn(true);
    return true;
}

void TrendRecorderSwitch::switchOff()
{
    m_writer.close();
    m_acquisition.setRecorderOn(false);
}

void TrendRecorderSwitch::saveCommand()
{
    if (!QFileInfo::exists(TrendFileWriter::temporaryPath()) || !m_writer.hasUnsavedData()) {
        m_prompt.message(PromptKind::Information, QStringLiteral("No recording to save!"),
                         PromptButtons::Yes);
        return;
    }
    if (m_prompt.message(PromptKind::Information, QStringLiteral("Save recording?"), PromptButtons::YesNo) !=
        PromptAnswer::Yes)
        return;
    // The file is closed before m_save runs.
    m_writer.close();
    m_save();
}

void TrendRecorderSwitch::switchOffOnExit()
{
    if (m_acquisition.recorderOn()) {
        if (m_prompt.message(PromptKind::Information, QStringLiteral("Save recorder data?"),
                             PromptButtons::YesNo) == PromptAnswer::Yes) {
            m_writer.close();
            // With the writer closed, a recording with no lines is reported instead of saved.
            if (m_writer.lineCount() > 0)
                m_save();
            else
                m_prompt.information(QStringLiteral("No data recorded!"));
        }
        // This also runs when the user declines, and a second close does nothing because close()
        // checks isOpen.
        m_writer.close();
    }
    m_acquisition.setRecorderOn(false);
}

} // namespace kx
