#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace kx {

class ProgramMemory;

// A parameter named by group letter and number ("Sn", 25); group 0 names none.
struct ParameterRef
{
    char group = 0;
    int number = 0;
    bool valid() const { return group != 0; }
};

// One terminal of the visual programming screen's strip pictures and the texts of its dialog.
struct VisualTerminal
{
    enum Row { Upper, Lower, Relay };

    const char* name;    // objectName of its button
    const char* caption; // printed on the button
    Row row;
    const char* toolTip; // fixed tool tip, or nullptr when toolTipParameter gives it
    ParameterRef toolTipParameter;
    const char* toolTipSuffix; // appended to the parameter's hint text
    const char* terminal;
    const char* programmedFor; // fixed, or nullptr when programmedForParameter gives it
    ParameterRef programmedForParameter;
    const char* description;
    const char* search; // text of "Change setting"'s direct search; nullptr hides the button
};

// A large button of the screen (and the motor picture) with the text of its direct search.
struct VisualTopic
{
    const char* name;
    const char* caption;
    const char* hint;
    const char* search;
};

// The texts the screen builds from program memory (the Values slot of the control method).
class VisualProgramming
{
public:
    // Every terminal, left to right within its row: upper row, lower row, relay outputs.
    static const std::vector<VisualTerminal>& terminals();
    static const VisualTerminal* terminal(const QString& name);
    static const std::vector<VisualTopic>& topics();
    // The motor picture's eleven parameters, in tool-tip order.
    static const std::vector<ParameterRef>& motorParameters();

    // Title, ": " and the value (with unit) or the option text; empty when the parameter is
    // missing, not enabled under the control method, or its value matches no allowed option.
    static QString parameterHintText(ProgramMemory& memory, ParameterRef parameter);
    // "Sn-25= 03-..." and a line break, or the code followed by " N/A ".
    static QString programmedForText(ProgramMemory& memory, ParameterRef parameter);

    static QString toolTip(ProgramMemory& memory, const VisualTerminal& terminal);
    static QString programmedFor(ProgramMemory& memory, const VisualTerminal& terminal);
    static QString motorToolTip(ProgramMemory& memory);

    // Value text of this screen: decimals by an exact scale of 10^n, none for any other scale.
    static QString valueText(float value, float scale);

    // "Node 02", "Node 10", ... for the present addresses in ascending order.
    static QStringList nodeEntries(QList<int> addresses);
    // The station address in an entry of the node list, -1 for "No Network" or anything else.
    static int nodeAddress(const QString& entry);
};

} // namespace kx
