/*
 * Reads trend recorder files in two passes over the same file. ScanTrendFile checks every section,
 * its order and every data line, then fills a ScannedTrendFile with the drive type, flash number,
 * signals, scaling, units, data-line count and millisecond flag. LoadTrendFile then reads only the
 * data section and hands each line in a chosen range to a callback, with a timestamp. Both passes
 * open the file with a size limit and read it one line at a time through nextLine. Both reset
 * m_abort at the start and check it before each line. MatchTrendDrive switches program memory to
 * the recording's firmware and drive.
 */
#include "files/TrendFileReader.h"

#include "files/DefinitionFiles.h"
#include "files/ProjectFileReader.h"
#include "files/Windows1252Codec.h"
#include "model/ProgramMemory.h"
#include "model/TrendSignalList.h"
#include "services/BoundedFile.h"
#include "services/PromptService.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace kx {

namespace {

// Shown when the file cannot be opened and when a read fails partway through.
const QString kFileError = QStringLiteral("TREND RECORDER DATA FILE ERROR!");

// Ignored marks sections whose lines are skipped. None holds before the first header.
enum class Section {
    None,
    Ignored,
    Info,
    DriveType,
    Flash,
    Signals,
    Minima,
    Maxima,
    Units,
    ScaleActive,
    Data
};

// An unknown bracket line gives None, and the caller then treats it as an ordinary line of the
// current section.
Section sectionOf(const QString& upper)
{
    static const struct
    {
        const char* header;
        Section section;
    } kHeaders[] = {{"[FILE INFO]", Section::Ignored},
                    {"[INFO]", Section::Info},
                    {"[CONTROL MODE]", Section::Ignored},
                    {"[DRIVE TYPE]", Section::DriveType},
                    {"[FLASH NO.]", Section::Flash},
                    {"[TREND RECORDER SIGNALS KX300]", Section::Signals},
                    {"[TREND RECORDER MIN VALUES]", Section::Minima},
                    {"[TREND RECORDER MAX VALUES]", Section::Maxima},
                    {"[TREND RECORDER UNITS]", Section::Units},
                    {"[TREND RECORDER SCALE ACTIVE]", Section::ScaleActive},
                    {"[TREND RECORDER DATA]", Section::Data}};
    for (const auto& h : kHeaders)
        if (upper == QLatin1String(h.header))
            return h.section;
    return Section::None;
}

// The open succeeds only for a file that BoundedFile accepts within kMaxFileSize.
bool openRecording(QFile& file)
{
    return BoundedFile::open(file, TrendFileReader::kMaxFileSize, QStringLiteral("recording"));
}

// The next line without its line end (CR LF or LF), or false at the end or on a read error.
bool nextLine(QFile& file, QString& line, bool& ioError)
{
    // The end-of-file test comes first, so an empty read at the end is not taken for an error.
    ioError = false;
    if (file.atEnd())
        return false;
    QByteArray raw = file.readLine();
    if (raw.isEmpty() && file.error() != QFileDevice::NoError) {
        ioError = true;
        return false;
    }
    // Every trailing CR and LF is stripped, so a line ending in "\r\r\n" loses all three
    // characters.
    while (raw.endsWith('\n') || raw.endsWith('\r'))
        raw.chop(1);
    line = Windows1252Codec::decode(raw);
    return true;
}

} // namespace

// Six 6-character fields, "S<n>" followed by a two-character index and ';'. For example, field i =
// 2 starts at 12: 'S' at 12, '3' at 13, the index at 15 and 16, and ';' at 17. A size over 35
// guarantees all 36 characters exist.
bool TrendFileReader::parseSignalLine(const QString& line, std::array<int, 6>& indexes)
{
    if (line.size() <= 35)
        return false;
    for (int i = 0; i < 6; ++i) {
        const int at = i * 6;
        if (line.at(at) != QLatin1Char('S') || line.at(at + 1) != QLatin1Char(char('1' + i)) ||
            line.at(at + 5) != QLatin1Char(';'))
            return false;
        bool ok = false;
        const int index = line.mid(at + 3, 2).trimmed().toInt(&ok);
        // Everything that shows or plays the recording looks the index up in the signal list.
        if (!ok || index < 0 || index >= TrendSignalList::kBuiltInCount)
            return false;
        indexes[std::size_t(i)] = index;
    }
    return true;
}

namespace {
// "hh:mm:ss" or "hh:mm:ss:zzz" at a fixed place; an invalid time when it is not one. Read by hand:
// a full recording has 50,000 of them, and the format parser costs more than the rest of the line.
QTime timeAt(QStringView text, bool milliseconds)
{
    // Reads a fixed count of digits at a fixed place. Any non-digit gives -1, which the caller
    // treats as no time.
    auto number = [text](int at, int digits) {
        int v = 0;
        for (int i = 0; i < digits; ++i) {
            const QChar c = text.at(at + i);
            if (!c.isDigit())
                return -1;
            v = v * 10 + c.digitValue();
        }
        return v;
    };
    // The colons must sit at 2 and 5, and also at 8 when milliseconds follow.
    if (text.at(2) != QLatin1Char(':') || text.at(5) != QLatin1Char(':') ||
        (milliseconds && text.at(8) != QLatin1Char(':')))
        return QTime();
    const int h = number(0, 2);
    const int m = number(3, 2);
    const int sec = number(6, 2);
    const int ms = milliseconds ? number(9, 3) : 0;
    // QTime::isValid rejects values such as 25:00:00 that are digits but no time of day.
    if (h < 0 || m < 0 || sec < 0 || ms < 0 || !QTime::isValid(h, m, sec, ms))
        return QTime();
    return QTime(h, m, sec, ms);
}
} // namespace

// Six 12-character fields, "S<n>=", an 8-character value and ';', make up the first 72 characters.
// For example, field i = 3 has 'S' at 36, '4' at 37, '=' at 38, its value at 39..46 and ';' at 47.
// The time starts at 75.
bool TrendFileReader::parseDataLine(const QString& line, TrendDataLine& row, bool* milliseconds)
{
    if (line.size() < 72)
        return false;
    const QStringView view(line);
    for (int i = 0; i < 6; ++i) {
        const int at = i * 12;
        if (line.at(at) != QLatin1Char('S') || line.at(at + 1) != QLatin1Char(char('1' + i)) ||
            line.at(at + 2) != QLatin1Char('=') || line.at(at + 11) != QLatin1Char(';'))
            return false;
        bool ok = false;
        const double value = view.mid(at + 3, 8).trimmed().toDouble(&ok);
        // "nan" and "inf" parse as numbers, but no drive reading is one.
        if (!ok || !std::isfinite(value))
            return false;
        row.values[std::size_t(i)] = value;
    }
    // Only two line lengths carry a time: 88 with milliseconds, ending in ';' at 87, and 84
    // without, ending at 83. Any other length still gives a valid row, but with an invalid time.
    const bool withMs = line.size() == 88 && line.at(87) == QLatin1Char(';');
    const bool withoutMs = line.size() == 84 && line.at(83) == QLatin1Char(';');
    if (withMs)
        row.time = timeAt(view.mid(75, 12), true);
    else if (withoutMs)
        row.time = timeAt(view.mid(75, 8), false);
    else
        row.time = QTime();
    if (milliseconds)
        *milliseconds = withMs;
    return true;
}

bool TrendFileReader::ScanTrendFile(const QString& path, ScannedTrendFile& header)
{
    m_abort = false;
    header = ScannedTrendFile();
    QFile file(path);
    if (!openRecording(file)) {
        m_prompt.warning(kFileError);
        return false;
    }
    bool flashSeen = false;
    bool typeSeen = false;
    bool signalSeen = false;
    int minimaCount = 0;
    int maximaCount = 0;
    int unitCount = 0;
    int activeCount = 0;
    Section section = Section::None;
    int lineNumber = 0;
    // Each item is a letter, a digit from 1 to 6 and the text up to ';'. The digit is not used:
    // items fill slots in the order they appear.
    static const QRegularExpression kItem(QStringLiteral("([MAUC])([1-6])=([^;]*);"));

    // A line error asks OK/Cancel; either ends the scan, Cancel also as an abort.
    auto lineError = [&](const char* text) {
        const PromptAnswer answer = m_prompt.message(
            PromptKind::Confirmation, QLatin1String(text) + QString::number(lineNumber) + QLatin1Char('!'),
            PromptButtons::OkCancel);
        if (answer != PromptAnswer::Ok)
            m_abort = true;
        return false;
    };
    // Items of a minimum, maximum, unit or scale-active line, in the order they appear.
    auto takeItems = [&](const QString& line, QChar letter, int& count,
                         const std::function<bool(int, const QString&)>& take) {
        auto it = kItem.globalMatch(line);
        while (it.hasNext() && count < 6) {
            const QRegularExpressionMatch m = it.next();
            if (m.captured(1) != letter)
                continue;
            if (!take(count, m.captured(3)))
                return false;
            ++count;
        }
        return count == 6;
    };
    // Numbers that parse but are not finite are refused, as in the data lines.
    auto number = [](const QString& text, double& out) {
        bool ok = false;
        out = text.trimmed().toDouble(&ok);
        return ok && std::isfinite(out);
    };

    QString raw;
    bool ioError = false;
    while (nextLine(file, raw, ioError)) {
        ++lineNumber;
        if (m_abort)
            return false;
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const QString upper = line.toUpper();
        // Only lines starting with '[' are looked up as headers.
        const Section next = upper.startsWith(QLatin1Char('[')) ? sectionOf(upper) : Section::None;
        if (next == Section::Signals || next == Section::Data) {
            // The signal section needs the flash number and drive type before it. The data section
            // also needs the signals.
            const bool ready = flashSeen && typeSeen && (next == Section::Signals || signalSeen);
            if (!ready) {
                if (!flashSeen)
                    m_prompt.error(QStringLiteral("Flash number Information must be set before parameter "
                                                  "section!, file transfer aborted!"));
                if (!typeSeen)
                    m_prompt.error(QStringLiteral("Drive Type Information must be set before parameter "
                                                  "section!, file transfer aborted!"));
                if (next == Section::Data && !signalSeen)
                    m_prompt.error(QStringLiteral(" Signal Information must be before osc.data!"));
                return false;
            }
        }
        if (next != Section::None) {
            section = next;
            continue;
        }
        switch (section) {
        case Section::None:
        case Section::Ignored:
            break;
        case Section::Info:
            // Blank lines were skipped above, so only lines with text count toward the 20 kept.
            // Each is cut to 60 characters.
            if (header.infoLines.size() < 20)
                header.infoLines << line.left(60);
            break;
        case Section::DriveType:
            if (!ProjectFileReader::readDriveTypeLine(upper, m_prompt, header.driveTypeCode))
                return false;
            typeSeen = true;
            break;
        case Section::Flash: {
            bool ok = false;
            const int flash = line.toInt(&ok);
            // Not a number is as wrong as too long: taken as 0 it would pick an unrelated firmware.
            if (line.size() >= 7 || !ok || flash < 0) {
                m_prompt.error(QStringLiteral("FLASH NO. line Error, file transfer aborted!"));
                return false;
            }
            header.flashNumber = flash;
            flashSeen = true;
            break;
        }
        case Section::Signals:
            // A later signal line overwrites the indexes of an earlier one.
            if (!parseSignalLine(upper, header.signalIndexes))
                return lineError("Error Trend Recorder signal data , line : ");
            signalSeen = true;
            break;
        case Section::Minima:
            // Once six minima are taken, further lines of the section are ignored by the count
            // test. The same holds for maxima, units and scale-active items.
            if (minimaCount < 6 &&
                !takeItems(upper, QLatin1Char('M'), minimaCount,
                           [&](int i, const QString& t) { return number(t, header.minima[std::size_t(i)]); }))
                return lineError("Error Trend Recorder Minimum Scaling Value line : ");
            break;
        case Section::Maxima:
            if (maximaCount < 6 &&
                !takeItems(upper, QLatin1Char('A'), maximaCount,
                           [&](int i, const QString& t) { return number(t, header.maxima[std::size_t(i)]); }))
                return lineError("Error Trend Recorder Maximum Scaling Value line : ");
            break;
        case Section::Units:
            // Units keep the case they were written in.
            if (unitCount < 6 && !takeItems(line, QLatin1Char('U'), unitCount, [&](int i, const QString& t) {
                    header.units[std::size_t(i)] = t.left(3);
                    return true;
                }))
                return lineError("Error Trend Recorder Unit Value line : ");
            break;
        case Section::ScaleActive:
            if (activeCount < 6 &&
                !takeItems(upper, QLatin1Char('C'), activeCount, [&](int i, const QString& t) {
                    double v = 0;
                    if (!number(t, v))
                        return false;
                    // Any positive value marks the channel active. For example, "0.5" is active
                    // and "0" is not.
                    header.scaleActive[std::size_t(i)] = v > 0;
                    return true;
                }))
                return lineError("Error Trend Recorder Active Scaling line : ");
            break;
        case Section::Data: {
            TrendDataLine row;
            bool ms = false;
            // The recorder never writes more lines than the chart and the recording hold.
            if (header.lines >= kMaxLines || !parseDataLine(line, row, &ms))
                return lineError("Error Trend Recorder data , line : ");
            ++header.lines;
            // One line with milliseconds is enough to mark the whole recording that way.
            header.milliseconds = header.milliseconds || ms;
            break;
        }
        }
    }
    if (ioError) {
        m_prompt.warning(kFileError);
        return false;
    }
    // A missing drive type is reported first, then missing signals, and a missing flash number
    // only when the drive type is present.
    if (!(flashSeen && typeSeen && signalSeen)) {
        if (!typeSeen)
            m_prompt.error(QStringLiteral("Drive Type Information Missing!"));
        else if (flashSeen)
            m_prompt.error(QStringLiteral("Signal information missing!"));
        else
            m_prompt.error(QStringLiteral("Firmware Version missing!"));
        return false;
    }
    // Incomplete or unordered scaling, units or scale-active flags do not fail the scan. They only
    // leave the matching flag false.
    bool ordered = true;
    for (std::size_t i = 0; i < 6; ++i)
        ordered = ordered && header.minima[i] <= header.maxima[i];
    header.scalingComplete = minimaCount == 6 && maximaCount == 6 && ordered;
    header.unitsComplete = unitCount == 6;
    header.scaleActiveComplete = activeCount == 6;
    return true;
}

bool TrendFileReader::LoadTrendFile(
    const QString& path, const ScannedTrendFile& header, int first, int last,
    const std::function<bool(int line, const QDateTime& at, const TrendDataLine& row)>& row,
    const std::function<bool(int percent)>& progress)
{
    m_abort = false;
    QFile file(path);
    if (!openRecording(file)) {
        m_prompt.warning(kFileError);
        return false;
    }
    // Data lines hold only a time of day, so the date comes from the file's modification time, or
    // from today when that is invalid.
    const QDateTime modified = QFileInfo(file).lastModified();
    const QDate date = modified.isValid() ? modified.date() : QDate::currentDate();
    // A count of 0 from the scan becomes 1, so the percentage never divides by zero.
    const int total = qMax(1, header.lines);
    bool inData = false;
    int counter = 0;
    int lastPercent = -1;
    QDateTime lineOneTime;
    QString raw;
    bool ioError = false;
    while (nextLine(file, raw, ioError)) {
        if (m_abort)
            return false;
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Every bracket line switches the data state off, unless it is the data header itself.
            inData = line.toUpper() == QLatin1String("[TREND RECORDER DATA]");
            continue;
        }
        TrendDataLine data;
        // Lines outside the data section, or lines that do not parse, are skipped without a word
        // here.
        if (!inData || !parseDataLine(line, data))
            continue;
        ++counter;
        const int percent = counter * 100 / total;
        if (progress && percent != lastPercent) {
            lastPercent = percent;
            if (!progress(percent) || m_abort)
                return false;
        }
        // The first line's time is kept even when first is later. It is the base for timestamps
        // without milliseconds.
        if (counter == 1 && data.time.isValid())
            lineOneTime = QDateTime(date, data.time);
        // first and last are 1-based data-line numbers, and both ends are included.
        if (counter < first)
            continue;
        if (counter > last)
            return true;
        // A line in range without a valid time stops the load with false, and no message is shown.
        if (!data.time.isValid())
            return false;
        QDateTime at(date, data.time);
        // Without milliseconds the real spacing is unknown: one millionth of a day per line.
        if (!header.milliseconds)
            at = lineOneTime.addMSecs(qint64(std::llround((counter - 1) * 86.4)));
        if (!row(counter, at, data))
            return false;
    }
    if (ioError) {
        m_prompt.warning(kFileError);
        return false;
    }
    return true;
}

// Nothing changes when the selection already matches. The flash number and drive type are both
// checked before the selection is changed. A flash that is not built in also needs its definition
// file, and when that fails program memory is reset.
bool TrendFileReader::MatchTrendDrive(ProgramMemory& memory, PromptService& prompt, int flashNumber,
                                      int driveTypeCode)
{
    if (memory.selection.FlashNumber == flashNumber && memory.selection.DriveTypeCode == driveTypeCode)
        return true;
    const int position = memory.firmwareList.positionOfFlash(flashNumber);
    if (position < 0) {
        prompt.warning(QStringLiteral("FLASH NUMBER NOT SUPPORTED by PROGRAM!"));
        return false;
    }
    if (memory.driveModels.indexOfCode(driveTypeCode) < 0) {
        prompt.warning(QStringLiteral("INVERTER NUMBER NOT SUPPORTED by PROGRAM!"));
        return false;
    }
    memory.changeSelection(position, driveTypeCode);
    if (!memory.firmwareList.isBuiltIn(position) && !ActivateDefinitionFile(memory, prompt, position)) {
        prompt.warning(QStringLiteral("NOT POSSIBLE TO ACTIVATE SELECTED FLASH FILE!"));
        memory.ResetProgramMemory();
        return false;
    }
    return true;
}

} // namespace kx
