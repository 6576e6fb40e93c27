/*
 * Builds a recording's text and writes it to disk. headerText and dataLine build the lines.
 * WriteTrendHeader writes the header and keeps the file open for appending, and WriteTrendLine
 * adds one line per call and counts them. Text is encoded with Windows1252Codec before writing.
 * WriteTrendHeader must come first, because a line written with no open file fails.
 */
#include "trend/TrendFileWriter.h"

#include "files/Windows1252Codec.h"
#include "services/PromptService.h"
#include "services/SafeSave.h"

#include <QDir>
#include <QLocale>

namespace kx {

namespace {
const QString kFileError = QStringLiteral("TREND RECORDER DATA FILE ERROR!");
const QString kCrLf = QStringLiteral("\r\n");

// Letter 'M' gives "M1=<text>;M2=<text>;...;M6=<text>;" on one line.
QString itemLine(QChar letter, const std::array<QString, kTrendChannels>& items)
{
    QString line;
    for (int k = 0; k < kTrendChannels; ++k)
        line += letter + QString::number(k + 1) + QLatin1Char('=') + items[std::size_t(k)] + QLatin1Char(';');
    return line;
}
} // namespace

QString TrendFileWriter::temporaryPath()
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("KX300OSC.TMP"));
}

QString TrendFileWriter::headerText(const TrendFileHeader& h)
{
    QStringList lines;
    lines << QStringLiteral("[FILE INFO]") << QString()
          << QStringLiteral("FILE TYPE  : Norvik KX300 FILE 2.10.00")
          << QStringLiteral("DATE       : ") + QLocale::system().toString(h.date, QLocale::ShortFormat)
          << QString();
    for (int k = 0; k < kTrendChannels; ++k)
        lines << QStringLiteral("Signal %1 : ").arg(k + 1) + h.signalNames[std::size_t(k)];
    lines << QString() << QStringLiteral("[DRIVE TYPE]") << QString() << h.driveType << QString();
    lines << QStringLiteral("[FLASH NO.]") << QString() << QString::number(h.flashNumber) << QString()
          << QString();
    lines << QStringLiteral("[TREND RECORDER SIGNALS KX300]") << QString();
    QString signalLine;
    for (int k = 0; k < kTrendChannels; ++k)
        signalLine += QStringLiteral("S%1=%2;").arg(k + 1).arg(h.signalIndexes[std::size_t(k)], 2);
    lines << signalLine;
    std::array<QString, kTrendChannels> active;
    for (int k = 0; k < kTrendChannels; ++k)
        active[std::size_t(k)] = h.scalingActive[std::size_t(k)] ? QStringLiteral("1") : QStringLiteral("0");
    lines << QString() << QStringLiteral("[TREND RECORDER MIN VALUES]") << QString()
          << itemLine(QLatin1Char('M'), h.minimumTexts) << QString();
    lines << QStringLiteral("[TREND RECORDER MAX VALUES]") << QString()
          << itemLine(QLatin1Char('A'), h.maximumTexts) << QString();
    lines << QStringLiteral("[TREND RECORDER UNITS]") << QString() << itemLine(QLatin1Char('U'), h.units)
          << QString();
    lines << QStringLiteral("[TREND RECORDER SCALE ACTIVE]") << QString()
          << itemLine(QLatin1Char('C'), active) << QString();
    lines << QStringLiteral("[TREND RECORDER DATA]");
    // The trailing CR LF lets the first data line follow the data section heading directly.
    return lines.join(kCrLf) + kCrLf;
}

QString TrendFileWriter::dataLine(const TrendValues& values, const QTime& time)
{
    QString line;
    for (int k = 0; k < kTrendChannels; ++k)
        line += QStringLiteral("S%1=%2;").arg(k + 1).arg(values[std::size_t(k)], 8, 'f', 2);
    return line + QStringLiteral("TM=") + time.toString(QStringLiteral("hh:mm:ss:zzz")) + QLatin1Char(';');
}

bool TrendFileWriter::WriteTrendHeader(const QString& path, const TrendFileHeader& header)
{
    close();
    // The count restarts even when the header write then fails, so the limit counts only lines of
    // the new file.
    m_lines = 0;
    // The header lands whole or not at all, so a failed start keeps the last recording.
    if (!SafeSave::write(path, Windows1252Codec::encode(headerText(header)))) {
        m_prompt.warning(kFileError);
        return false;
    }
    // Reopened for appending, so data lines go after the header that SafeSave wrote.
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        m_prompt.warning(kFileError);
        return false;
    }
    m_path = path;
    m_signals = header.signalIndexes;
    return true;
}

TrendFileWriter::LineResult TrendFileWriter::WriteTrendLine(const TrendValues& values, const QTime& time)
{
    // Refuses the line once 50,000 are written, and warns again on each later call.
    if (m_lines + 1 > kMaxLines) {
        m_lines = kMaxLines;
        m_prompt.warning(QStringLiteral("Trend Recorder is full!"));
        return LineResult::Full;
    }
    const QByteArray bytes = Windows1252Codec::encode(dataLine(values, time) + kCrLf);
    // Flushed per line: a recording cut short by a crash keeps every cycle written so far.
    if (!m_file.isOpen() || m_file.write(bytes) != bytes.size() || !m_file.flush()) {
        // A short write or a failed flush closes the file. Every later line then fails with the
        // same warning until a new header is written.
        close();
        m_prompt.warning(kFileError);
        return LineResult::Failed;
    }
    ++m_lines;
    m_unsaved = true;
    return LineResult::Written;
}

void TrendFileWriter::close()
{
    if (m_file.isOpen())
        m_file.close();
}

} // namespace kx
