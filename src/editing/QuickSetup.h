#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace kx {

class ProgramMemory;
class PromptService;
struct ParameterRecord;

// What the quick setup wizard decides without any widget: its applications and presets, the
// parameters its pages hold, and what going to program memory does.
namespace QuickSetup {

// The Step 1 choices.
enum class Application { Specific = 0, ConstantTorque = 1, VariableTorque = 2, Custom = 3 };

// The 26 entries of the application list, in order.
const QStringList& applications();
// Whether a listed application runs its load with variable torque (blowers, fans, centrifugal pumps).
bool isVariableTorque(const QString& application);

struct Choices
{
    Application kind = Application::Specific;
    QString application;     // the entry chosen in the list, for Application::Specific
    int runSource = 0;       // Sn-04: 0 keypad, 1 user terminals, 2 communication; -1 none chosen
    int frequencySource = 0; // Sn-05: 0 keypad, 1 analog input, 2 communication, 3 pulse input; -1 none
};

// Sn-61 for the choices: 1 (variable torque) or 0 (constant torque); -1 for "Custom", which
// leaves the applied torque mode as it is (the V/f pattern is set by hand there).
int appliedTorqueMode(const Choices& choices);
// Writes Sn-61, Sn-04 and Sn-05 into the first record of each code; nothing for a missing record.
void writeChoiceValues(ProgramMemory& memory, const Choices& choices);

// Codes of the bound fields in the order they are loaded and stored.
const std::vector<QString>& fieldCodes();
// The fields that Step 1 shows only with "Custom" chosen.
bool onVfPanel(const QString& code);

// Pulse input can be chosen from firmware entry 3 on.
bool pulseInputAvailable(int firmwareIndex);

// The values the wizard may change, to tell afterwards whether it did.
std::vector<float> snapshot(const ProgramMemory& memory);

} // namespace QuickSetup

} // namespace kx
