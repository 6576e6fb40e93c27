#pragma once

#include "model/ParameterRecord.h"

#include <functional>
#include <optional>

namespace kx {

class ParameterTable;

// Options of the list parameter at a register for a firmware index; nullopt when the register has
// no list. The built-in source is builtInOptions; definition files may bring their own.
using OptionSource = std::function<std::optional<QStringList>(int registerNumber, int firmwareIndex)>;

std::optional<QStringList> builtInOptions(int registerNumber, int firmwareIndex);

// Appends one option (text cut to 60 characters); a 69th option ends the program.
void AddOption(ParameterRecord& record, const QString& text, const ModeFlags& modes);

void ClearOptionCounts(ParameterTable& table);
// For every record in order, adds the options of its register; checks the list against EditType.
void FillOptionLists(ParameterTable& table, int firmwareIndex, const OptionSource& source = builtInOptions);
// Empties and refills the lists of the list parameters, after a firmware change.
void RefillOptionLists(ParameterTable& table, int firmwareIndex, const OptionSource& source = builtInOptions);

} // namespace kx
