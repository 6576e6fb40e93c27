#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kx::test {

// What a reader we did not write (poppler, from Debian) prints for its arguments; empty on failure.
inline QString readerOutput(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A PDF file's text as pdftotext lays it out.
inline QString pdfText(const QString& path)
{
    return readerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

} // namespace kx::test
