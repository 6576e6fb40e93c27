/*
 * Builds a whole compound file in memory holding one named stream: the header sector, the stream's
 * sectors from sector 0, one directory sector, then the allocation table sectors. The stream is
 * padded to at least the mini-stream cutoff and to whole sectors, and the table size is found by
 * iteration. An empty array comes back when the table would not fit the header's slots.
 */
#include "report/CompoundFile.h"

#include <QtEndian>

#include <algorithm>

namespace kx {

namespace {

constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr int kSector = 512;
constexpr int kMiniCutoff = 4096;
constexpr int kHeaderFatSlots = 109;

void put16(QByteArray& b, int at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}

void put32(QByteArray& b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

QByteArray directoryEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    // Each entry is 128 bytes, and an empty name leaves the name and its length zero, as the
    // unused entries need; the name is UTF-16 cut to 31 characters, and its byte length counts a
    // terminator, so "Data" gives 10.
    QByteArray e(128, '\0');
    if (!name.isEmpty()) {
        const QString n = name.left(31);
        for (int i = 0; i < n.size(); ++i)
            put16(e, 2 * i, n.at(i).unicode());
        put16(e, 64, quint16((n.size() + 1) * 2));
    }
    e[66] = char(type);
    e[67] = 1; // black: a tree of one node is trivially balanced
    put32(e, 68, kFree);
    put32(e, 72, kFree);
    put32(e, 76, child);
    put32(e, 116, start);
    put32(e, 120, size);
    return e;
}

} // namespace

QByteArray CompoundFile::withStream(const QString& streamName, QByteArray stream)
{
    const quint32 streamSize = quint32(std::max<qsizetype>(stream.size(), kMiniCutoff));
    stream.append(QByteArray(int(streamSize) - int(stream.size()), '\0'));
    const int dataSectors = int((streamSize + kSector - 1) / kSector);
    stream.append(QByteArray(dataSectors * kSector - int(streamSize), '\0'));

    // The allocation table must also cover its own sectors.
    int fatSectors = 1;
    // Each table sector holds 128 entries and must cover the data sectors, the directory sector
    // and itself: 10000 bytes give 20 data sectors, and 20 + 1 + 1 = 22 fits one table sector,
    // which becomes sector 21 after the directory at 20.
    while ((dataSectors + 1 + fatSectors) > fatSectors * (kSector / 4))
        ++fatSectors;
    if (fatSectors > kHeaderFatSlots)
        return {}; // past 7 MB; a parameter report never comes near

    const quint32 directorySector = quint32(dataSectors);
    const quint32 firstFat = directorySector + 1;

    QByteArray header(kSector, '\0');
    const unsigned char signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (int i = 0; i < 8; ++i)
        header[i] = char(signature[i]);
    put16(header, 24, 0x003E);
    put16(header, 26, 0x0003);
    put16(header, 28, 0xFFFE);
    put16(header, 30, 9);
    put16(header, 32, 6);
    put32(header, 44, quint32(fatSectors));
    put32(header, 48, directorySector);
    put32(header, 56, kMiniCutoff);
    put32(header, 60, kEndOfChain);
    put32(header, 68, kEndOfChain);
    for (int i = 0; i < kHeaderFatSlots; ++i)
        put32(header, 76 + 4 * i, i < fatSectors ? firstFat + quint32(i) : kFree);

    QByteArray directory;
    // Four entries fill exactly one 512-byte sector, and the root's child 1 points at the stream
    // entry, which starts at sector 0.
    directory += directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    directory += directoryEntry(streamName, 2, kFree, 0, streamSize);
    directory += directoryEntry(QString(), 0, kFree, 0, 0);
    directory += directoryEntry(QString(), 0, kFree, 0, 0);

    QByteArray fat(fatSectors * kSector, '\xFF');
    for (int i = 0; i < dataSectors; ++i)
        put32(fat, 4 * i, i + 1 < dataSectors ? quint32(i + 1) : kEndOfChain);
    put32(fat, 4 * int(directorySector), kEndOfChain);
    for (int i = 0; i < fatSectors; ++i)
        put32(fat, 4 * int(firstFat + quint32(i)), kFatSector);

    return header + stream + directory + fat;
}

} // namespace kx
