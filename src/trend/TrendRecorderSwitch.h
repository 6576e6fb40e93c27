#pragma once

#include <functional>

namespace kx {

class PromptService;
class TrendAcquisition;
class TrendFileWriter;
struct TrendFileHeader;

// The recorder switch and the saves that go with it ("Recorder On", "Recorder Off", "Save" and
// the question "Exit" asks while recording): the temporary recording kept by the writer and the
// acquisition's recorder flag. Every refusal has told the user by the time a command returns.
class TrendRecorderSwitch
{
public:
    // `save`: saves the temporary recording under a name the user chooses; true when written.
    TrendRecorderSwitch(TrendAcquisition& acquisition, TrendFileWriter& writer, PromptService& prompt,
                        std::function<bool()> save);

    // A new recording with `header` in the temporary file, after offering to save an unsaved one;
    // true once it records.
    bool switchOn(const TrendFileHeader& header);
    void switchOff();
    // "Save": the temporary recording, when it holds unsaved data and the user agrees.
    void saveCommand();
    // "Exit": while recording, "Save recorder data?"; the recorder is off afterwards.
    void switchOffOnExit();

private:
    TrendAcquisition& m_acquisition;
    TrendFileWriter& m_writer;
    PromptService& m_prompt;
    std::function<bool()> m_save;
};

} // namespace kx
