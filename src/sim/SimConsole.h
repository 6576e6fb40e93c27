#pragma once

#include <QString>

namespace kx {

class DriveBus;

// Text commands for a running simulator (kx300-sim reads them from standard input), so a
// tester can raise a fault or spoil replies while the program talks to the drives.
class SimConsole
{
public:
    explicit SimConsole(DriveBus& bus) : m_bus(bus) {}
    // Runs one command line; the answer to print (never empty).
    QString execute(const QString& line);
    static QString help();

private:
    DriveBus& m_bus;
};

} // namespace kx
