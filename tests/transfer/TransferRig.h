#pragma once

#include "comm/DriveLink.h"
#include "comm/DrivePreferences.h"
#include "comm/DriveRecognition.h"
#include "comm/NetworkScan.h"
#include "comm/NodeTable.h"
#include "comm/SerialSettings.h"
#include "comm/SimulatedDriveRig.h"
#include "model/ProgramMemory.h"
#include "model/ValueConventions.h"
#include "services/EventLog.h"
#include "services/ScriptedPrompt.h"
#include "sim/DriveBus.h"
#include "sim/SimulatedDrive.h"
#include "sim/SimulatedPort.h"
#include "transfer/DriveCommands.h"
#include "transfer/TransferEngine.h"
#include "transfer/TransferProgress.h"

#include <QStringList>

#include <functional>

namespace kx {

// The Data Transfer window as a recorder; it can press Abort once a step is reached.
class RecordingProgress : public TransferProgress
{
public:
    TransferEngine* engine = nullptr;
    int abortAtStep = 0;
    std::function<void(const QString&)> onInfo; // e.g. act on "Verifying Parameters in the KX300"
    bool visible = false;
    int maximum = 0;
    QStringList infos;
    QStringList steps; // parameter texts of steps 1..n

    void ShowTransferWindow() override { visible = true; }
    void HideTransferWindow() override { visible = false; }
    void SetTransferMax(int n) override { maximum = n; }
    void SetTransferInfo(const QString& text) override
    {
        infos << text;
        if (onInfo)
            onInfo(text);
    }
    void SetTransferStep(int i, const QString&, const QString& parameter) override
    {
        if (i == 0)
            return;
        steps << parameter;
        if (abortAtStep && i == abortAtStep && engine)
            engine->setTransferAbort(true);
    }
};

// Program state, a simulated bus and the whole transfer layer, through the real transactions
// with short timer periods.
struct TransferRig : SimulatedDriveRig
{
    TransferEngine engine{link, memory, prompt, log, preferences, recognition};
    DriveCommands commands{link, memory, prompt, log, preferences, recognition, network, engine};
    RecordingProgress progress;

    TransferRig()
    {
        progress.engine = &engine;
        engine.setProgress(&progress);
        log.Clear();
    }

    SimulatedDrive& drive(int station = 1) { return *bus.station(station); }
    ParameterRecord& record(const char* code) { return *memory.table.findCode(QLatin1String(code)); }
    quint16 driveWord(const char* code, int station = 1)
    {
        quint16 value = 0;
        drive(station).readRegister(record(code).Register, value);
        return value;
    }
    // A value other than the record's current one that the drive accepts.
    static float otherValue(const ParameterRecord& r, float current)
    {
        if (r.isList()) {
            for (const QString& text : r.OptionTexts) {
                const int n = optionNumber(text);
                if (n >= 0 && n != qRound(current))
                    return float(n);
            }
            return current;
        }
        return scaledCounts(current, r.Scale) == scaledCounts(r.Min, r.Scale) ? r.Max : r.Min;
    }
    QStringList logMessages() const
    {
        QStringList out;
        for (const QString& line : log.lines())
            out << line.mid(line.indexOf(QLatin1String(" > ")) + 3);
        return out;
    }
};

} // namespace kx
