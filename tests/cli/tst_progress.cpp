/*
 * Tests TerminalProgress, which writes a one-line progress display to a C FILE, and ProgressBoard,
 * which lets several TerminalProgress objects share that one line. Output goes to a temporary
 * file, which is not a terminal, so the tests call setForced(true) to draw anyway; silentOnAFile
 * checks that nothing is written without it. Each redraw starts with a carriage return and ends
 * with the ANSI erase-to-end-of-line sequence. No newline is ever written.
 */
#include "cli/TerminalProgress.h"

#include <QtTest>

#include <cstdio>

using namespace kx;

// The progress line of kxlink-cli: drawn in place on a terminal, nothing at all elsewhere.
class TestProgress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawsInPlaceWhenForced();
    void silentOnAFile();
    void linesSideBySideShareOneLine();
};

// Flushes pending stdio output, rewinds, then reads the whole file in 512-byte chunks; callers
// must do this before fclose.
static QByteArray contents(std::FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    QByteArray bytes;
    char buffer[512];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, qsizetype(n));
    return bytes;
}

void TestProgress::drawsInPlaceWhenForced()
{
    std::FILE* f = std::tmpfile();
    QVERIFY(f);
    TerminalProgress progress(7, f);
    progress.setForced(true);
    progress.SetTransferMax(190);
    progress.SetTransferStep(3, QStringLiteral("60.00 Hz"), QStringLiteral("Frequency Command 1"));
    progress.SetTransferStep(4, QStringLiteral("0.00 Hz"), QStringLiteral("Frequency Command 2"));
    progress.HideTransferWindow();
    const QByteArray text = contents(f);
    std::fclose(f);
    QVERIFY(text.contains("\rparameter 3 of 190, station 7  Frequency Command 1\033[K"));
    QVERIFY(text.contains("\rparameter 4 of 190, station 7  Frequency Command 2\033[K"));
    QVERIFY(text.endsWith("\r\033[K")); // the line is gone when the transfer ends
    QVERIFY(!text.contains('\n'));
}

void TestProgress::silentOnAFile()
{
    std::FILE* f = std::tmpfile();
    QVERIFY(f);
    TerminalProgress progress(1, f);
    QVERIFY(!progress.enabled());
    progress.SetTransferMax(10);
    progress.SetTransferStep(1, QString(), QStringLiteral("x"));
    progress.HideTransferWindow();
    QVERIFY(contents(f).isEmpty());
    std::fclose(f);
}

// The network commands: each line of drives has its part of the one terminal line.
void TestProgress::linesSideBySideShareOneLine()
{
    std::FILE* f = std::tmpfile();
    QVERIFY(f);
    ProgressBoard board(2, f);
    board.setForced(true);
    // Both progresses write to the same FILE as the board, and setBoard gives each one its slot: 0
    // on the left and 1 on the right of the " | " separator.
    TerminalProgress first(1, f);
    TerminalProgress second(5, f);
    first.setBoard(&board, 0);
    second.setBoard(&board, 1);
    first.say(QStringLiteral("looking for station 1"));
    second.SetTransferMax(178);
    second.SetTransferStep(9, QString(), QStringLiteral("Accel Time 1"));
    // Hiding the first progress removes its slot, so the next redraw shows only the second's text;
    // hiding both leaves an erased line.
    first.HideTransferWindow();
    second.HideTransferWindow();
    const QByteArray text = contents(f);
    std::fclose(f);
    QVERIFY(text.contains("\rlooking for station 1\033[K"));
    QVERIFY(text.contains("\rlooking for station 1 | parameter 9 of 178, station 5  Accel Time 1\033[K"));
    QVERIFY(text.contains("\rparameter 9 of 178, station 5  Accel Time 1\033[K")); // the first line done
    QVERIFY(text.endsWith("\r\033[K"));
    QVERIFY(!text.contains('\n'));
}

QTEST_GUILESS_MAIN(TestProgress)
#include "tst_progress.moc"
