/*
 * Writes and reads a monitor setup as a text file of bracketed sections. compose builds every
 * line: file information, signal titles and node texts, drive type, flash number, then one index
 * line each for signals, nodes and meters. save encodes the lines in Windows-1252 with CRLF
 * endings and writes them safely. load reads a file through ProjectFileReader::loadFile and hands
 * its lines to read, which takes back only the signal and meter lines. The flash number and drive
 * type sections must come before the signal section.
 */
#include "files/MonitorSetupFile.h"

#include "files/ProjectFileReader.h"
#include "files/Windows1252Codec.h"
#include "model/DriveCatalogue.h"
#include "services/PromptService.h"
#include "services/SafeSave.h"

namespace kx {

namespace {

// "S1= 1;S2= 2;S3= 3;S4=10;": each group is a letter, the monitor number, "=", the value
// right-aligned in two characters and ";".
QString indexLine(QChar letter, const std::array<int, kMonitors>& values)
{
    QString line;
    // The fixed six-character group that parseIndexLine expects holds only while each value fits
    // in two digits: 3 gives " 3", 10 gives "10".
    for (int i = 0; i < kMonitors; ++i)
        line += QStringLiteral("%1%2=%3;").arg(letter).arg(i + 1).arg(values[std::size_t(i)], 2);
    return line;
}

// The values of an index line, or nothing when it is malformed or a value is outside 0..limit-1.
std::optional<std::array<int, kMonitors>> parseIndexLine(const QString& upper, QChar letter, int limit)
{
    // Needs six characters per monitor; anything after the last group is ignored.
    if (upper.size() < 6 * kMonitors)
        return std::nullopt;
    std::array<int, kMonitors> values{};
    for (int i = 0; i < kMonitors; ++i) {
        // Group i starts at 6*i: for i = 1 the text "S2= 2;" fills positions 6 to 11 and the value
        // sits at 9 and 10.
        const int at = 6 * i;
        if (upper.at(at) != letter || upper.at(at + 1) != QLatin1Char(char('1' + i)) ||
            upper.at(at + 2) != QLatin1Char('=') || upper.at(at + 5) != QLatin1Char(';'))
            return std::nullopt;
        // The value sits in the two characters before the ";", where the writer puts it.
        bool ok = false;
        // Trimming lets " 2" read as 2; "-1" reads but is refused by the range check.
        const int v = upper.mid(at + 3, 2).trimmed().toInt(&ok);
        if (!ok || v < 0 || v >= limit)
            return std::nullopt;
        values[std::size_t(i)] = v;
    }
    return values;
}

// The last header seen decides how the following lines are treated; Info and ControlMode are
// recognised only so their lines are skipped.
enum class Section { None, FileInfo, Info, Flash, DriveType, ControlMode, Signals, Nodes, Meters };

} // namespace

QStringList MonitorSetupFile::compose(const MonitorSetup& setup, const MonitorSetupContext& context)
{
    QStringList lines;
    // The date is written month first, e.g. "03/07/2024".
    lines << QStringLiteral("[FILE INFO]") << QString()
          << QStringLiteral("FILE TYPE  : Norvik KX300 FILE 2.10.00")
          << QStringLiteral("DATE       : ") + context.date.toString(QStringLiteral("MM/dd/yyyy"))
          << QString();
    for (int i = 0; i < kMonitors; ++i)
        lines << QStringLiteral("Signal %1 : ").arg(i + 1) + context.signalTitles[std::size_t(i)];
    lines << QString();
    for (int i = 0; i < kMonitors; ++i)
        lines << QStringLiteral("Node %1 : ").arg(i + 1) + context.nodeTexts[std::size_t(i)];
    lines << QString() << QStringLiteral("[DRIVE TYPE]") << QString()
          << DriveCatalogue::modelCode(context.driveTypeCode) << QString() << QStringLiteral("[FLASH NO.]")
          << QString() << QString::number(context.flashNumber) << QString()
          << QStringLiteral("[MONITOR SIGNALS KX300]") << QString()
          << indexLine(QLatin1Char('S'), setup.signal) << QString()
          << QStringLiteral("[MONITOR NETWORK NODES]") << QString() << indexLine(QLatin1Char('N'), setup.node)
          << QString() << QStringLiteral("[METER TYPE SETUP]") << QString()
          << indexLine(QLatin1Char('M'), setup.meter);
    return lines;
}

bool MonitorSetupFile::save(const QString& path, const MonitorSetup& setup,
                            const MonitorSetupContext& context, PromptService& prompt)
{
    QByteArray bytes;
    for (const QString& line : compose(setup, context))
        bytes += Windows1252Codec::encode(line) + "\r\n";
    QString error;
    if (SafeSave::write(path, bytes, &error))
        return true;
    // The message carries the path and SafeSave's reason.
    prompt.error(QStringLiteral("The monitor setup could not be saved in ") + path + QStringLiteral(":\n") +
                 error);
    return false;
}

std::optional<MonitorSetup> MonitorSetupFile::load(const QString& path, int signalCount,
                                                   PromptService& prompt)
{
    QStringList lines;
    // A read failure shows "FILE ERROR!" without a path or reason.
    if (!ProjectFileReader::loadFile(path, lines)) {
        prompt.warning(QStringLiteral("FILE ERROR!"));
        return std::nullopt;
    }
    return read(lines, signalCount, prompt);
}

std::optional<MonitorSetup> MonitorSetupFile::read(const QStringList& lines, int signalCount,
                                                   PromptService& prompt)
{
    static const std::pair<const char*, Section> kHeaders[] = {
        {"[FILE INFO]", Section::FileInfo},
        {"[INFO]", Section::Info},
        {"[FLASH NO.]", Section::Flash},
        {"[DRIVE TYPE]", Section::DriveType},
        {"[CONTROL MODE]", Section::ControlMode},
        {"[MONITOR SIGNALS KX300]", Section::Signals},
        {"[MONITOR NETWORK NODES]", Section::Nodes},
        {"[METER TYPE SETUP]", Section::Meters},
    };
    MonitorSetup setup;
    bool haveFlash = false, haveType = false, haveSignals = false;
    Section section = Section::None;
    int lineNumber = 0;
    for (const QString& raw : lines) {
        ++lineNumber;
        // Compared trimmed and upper-cased, so headers match in any case and the index letters are
        // always capitals.
        const QString upper = raw.trimmed().toUpper();
        bool header = false;
        // The scan goes through every header, but the texts differ, so at most one matches.
        for (const auto& [text, s] : kHeaders) {
            if (upper == QLatin1String(text)) {
                header = true;
                section = s;
            }
        }
        if (header) {
            // Reaching the signal header without both earlier sections aborts, with one error per
            // missing section.
            if (section == Section::Signals && !(haveFlash && haveType)) {
                if (!haveFlash)
                    prompt.error(
                        QStringLiteral("Flash number Information must be set before parameter section !, "
                                       "file transfer aborted !"));
                if (!haveType)
                    prompt.error(
                        QStringLiteral("Drive Type Information must be set before parameter section !, "
                                       "file transfer aborted !"));
                return std::nullopt;
            }
            continue;
        }
        if (upper.isEmpty())
            continue;
        std::optional<std::array<int, kMonitors>> values;
        switch (section) {
        case Section::Flash:
            // The first non-empty line of up to six characters counts as the flash number; its
            // content is not checked, and longer lines are passed over.
            if (!haveFlash && upper.size() <= 6)
                haveFlash = true;
            continue;
        case Section::DriveType:
            // Only a line naming a known drive model counts.
            if (!haveType && DriveCatalogue::codeOfModelCode(upper) >= 0)
                haveType = true;
            continue;
        case Section::Signals:
            // Signal numbers must lie in 0..signalCount-1; a later valid signal line replaces an
            // earlier one.
            values = parseIndexLine(upper, QLatin1Char('S'), signalCount);
            if (values) {
                setup.signal = *values;
                haveSignals = true;
            }
            break;
        case Section::Meters:
            // Any two-digit type is well formed; only types 0..4 are applied, another leaves
            // that monitor's meter as it is.
            values = parseIndexLine(upper, QLatin1Char('M'), 100);
            if (values) {
                for (int i = 0; i < kMonitors; ++i) {
                    const int type = (*values)[std::size_t(i)];
                    // A type of kMeterTypes or more becomes kMeterKept.
                    setup.meter[std::size_t(i)] = type < kMeterTypes ? type : kMeterKept;
                }
                setup.hasMeters = true;
            }
            break;
        default:
            // Sections not read back skip the error check below.
            continue; // the node line and the information lines are not read back
        }
        if (!values) {
            // The answer is not used: OK and Cancel both abort the load.
            prompt.message(PromptKind::Confirmation,
                           QStringLiteral("Error in line : ") + QString::number(lineNumber) +
                               QStringLiteral(" !"),
                           PromptButtons::OkCancel);
            return std::nullopt;
        }
    }
    // Meters may be absent, and hasMeters then stays as the default left it; drive type, flash
    // number and signals are checked in that order, and only the first missing one is reported.
    if (!haveType)
        prompt.error(QStringLiteral("DRIVE TYPE INFORMATION MISSING !"));
    else if (!haveFlash)
        prompt.error(QStringLiteral(" FLASH NUMBER MISSING !"));
    else if (!haveSignals)
        prompt.error(QStringLiteral(" SIGNAL INFORMATION MISSING !"));
    else
        return setup;
    return std::nullopt;
}

} // namespace kx
