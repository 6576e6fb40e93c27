#pragma once

#include <QString>

#include <functional>

class QDialog;

namespace kx {

class EventLog;
class FileHistory;
class PrinterDialogs;
class ProgramMemory;
class PromptService;
class SettingsStore;
struct Preferences;
struct ShellState;

// What lives for the whole run, built once in main() (or in a test) and handed to the windows.
struct AppContext
{
    ProgramMemory& memory;
    PromptService& prompt;
    PrinterDialogs& printers;
    SettingsStore& settings;
    EventLog& log;
    Preferences& prefs;
    ShellState& state;
    FileHistory& history;
    QString programFolder;
    // Shows a window modally and returns its result; tests script the window instead.
    std::function<int(QDialog&)> runModal;
};

} // namespace kx
