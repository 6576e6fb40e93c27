#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// Runs one kxlink-cli command in the test's process and keeps what it printed.
struct CliResult
{
    int status = 0;
    QString out;
    QString err;
};

using CliCommand = int (*)(const QStringList&, QTextStream&, QTextStream&);

inline CliResult runCli(CliCommand command, const QStringList& arguments)
{
    CliResult r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.status = command(arguments, out, err);
    out.flush();
    err.flush();
    return r;
}

// A link command on a simulated line: the port, a short reply timer and 9600 baud.
inline CliResult runOnLine(CliCommand command, QStringList arguments, const QString& port)
{
    arguments << QStringLiteral("--port") << port << QStringLiteral("--response-delay")
              << QStringLiteral("5");
    if (!arguments.contains(QStringLiteral("--baud")))
        arguments << QStringLiteral("--baud") << QStringLiteral("9600");
    return runCli(command, arguments);
}
