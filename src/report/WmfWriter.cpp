/*
 * Turns a MetafileRecorder's operations (lines, and text for every other kind) into a placeable
 * Windows Metafile byte stream. WmfBuilder appends records and tracks the largest record and the
 * object slots in use. wmf() walks the operations and emits a pen, font or text-colour record only
 * when that state changes. It then puts the placeable header and the standard metafile header in
 * front of the records. A picture wider or taller than 16-bit coordinates allow is refused with an
 * error.
 */
#include "report/LittleEndian.h"
#include "report/MetafileRecorder.h"

#include "files/Windows1252Codec.h"

#include <QtEndian>

namespace kx::MetafileWriters {

namespace {

// Record function numbers of the Windows Metafile format.
enum : quint16 {
    kSetBkMode = 0x0102,
    kSetTextAlign = 0x012E,
    kSelectObject = 0x012D,
    kDeleteObject = 0x01F0,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kSetTextColor = 0x0209,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kCreatePen = 0x02FA,
    kCreateFont = 0x02FB,
    kTextOut = 0x0521,
    kEof = 0x0000,
};

class WmfBuilder
{
public:
    QByteArray records;
    // The metafile header has to give the size of the longest record.
    quint32 largestRecord = 0; // words
    // The number of object-table entries the header declares: the highest slot used plus one.
    int slotsUsed = 0;

    void record(quint16 function, const QList<qint16>& words, const QByteArray& tail = {})
    {
        QByteArray body;
        for (qint16 w : words)
            put16(body, quint16(w));
        body += tail;
        // Records must be whole 16-bit words, so an odd-length tail gets a zero byte.
        if (body.size() % 2)
            body.append('\0');
        // The size counts 16-bit words, including the 3-word size-and-function header. A MoveTo
        // with two words is 3 + 2 = 5.
        const quint32 size = quint32(3 + body.size() / 2);
        largestRecord = std::max(largestRecord, size);
        put32(records, size);
        put16(records, function);
        records += body;
    }
    static void put16(QByteArray& b, quint16 v) { le::append16(b, v); }
    static void put32(QByteArray& b, quint32 v) { le::append32(b, v); }
    static QList<qint16> colour(const QColor& c)
    {
        // The colour is a COLORREF laid out as 0x00BBGGRR and written low word first.
        const quint32 ref = quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
        return {qint16(ref & 0xFFFF), qint16(ref >> 16)};
    }

    // Objects take the lowest free slot of the table; the one replaced is deleted after the new one is
    // selected, so slot numbers stay small.
    int create(quint16 function, const QList<qint16>& words, const QByteArray& tail, int& current)
    {
        int slot = 0;
        // Only the pen and the font are ever live, so this search stops at slot 2 or lower and
        // slotsUsed never goes above 3.
        while (slot == m_pen || slot == m_font)
            ++slot;
        record(function, words, tail);
        record(kSelectObject, {qint16(slot)});
        if (current >= 0)
            record(kDeleteObject, {qint16(current)});
        // current is m_pen or m_font passed by reference, so this also records the new slot for
        // the next search.
        current = slot;
        slotsUsed = std::max(slotsUsed, slot + 1);
        return slot;
    }
    int m_pen = -1;
    int m_font = -1;
};

} // namespace

QByteArray wmf(const MetafileRecorder& picture, QString* error)
{
    const QSize size = picture.size();
    // Coordinates and extents are written as signed 16-bit words.
    if (size.width() > 32767 || size.height() > 32767) {
        if (error)
            *error = QStringLiteral("the picture is too large for a Windows Metafile");
        return {};
    }
    WmfBuilder b;
    b.record(kSetWindowOrg, {0, 0});
    // Metafile records store their parameters last to first, so y comes before x here and in
    // MoveTo, LineTo and TextOut.
    b.record(kSetWindowExt, {qint16(size.height()), qint16(size.width())});
    b.record(kSetBkMode, {1});     // transparent
    b.record(kSetTextAlign, {24}); // left, baseline
    QColor pen;
    int penWidth = 0;
    QColor text;
    QString fontKey;
    for (const MetafileOp& op : picture.ops) {
        if (op.kind == MetafileOp::Line) {
            // A pen is created for the first line and again whenever the colour or width changes.
            // Runs of lines with equal settings share one pen.
            if (b.m_pen < 0 || pen != op.colour || penWidth != op.penWidth) {
                pen = op.colour;
                penWidth = op.penWidth;
                // Pen style 0 (solid), then the width as an x/y pair with y set to 0, then the
                // colour.
                b.create(kCreatePen, QList<qint16>{0, qint16(penWidth), 0} + WmfBuilder::colour(pen), {},
                         b.m_pen);
            }
            b.record(kMoveTo, {qint16(op.from.y()), qint16(op.from.x())});
            b.record(kLineTo, {qint16(op.to.y()), qint16(op.to.x())});
            continue;
        }
        // A font is reused while family, size, weight and angle stay the same. Colour is kept
        // separately, as the text colour.
        const QString key = op.family + QString::number(op.pixelSize) +
                            (op.bold ? QLatin1Char('b') : QLatin1Char('n')) + QString::number(op.escapement);
        if (b.m_font < 0 || key != fontKey) {
            fontKey = key;
            // The face name fills a 32-byte field: at most 31 bytes, followed by at least one NUL.
            QByteArray face = Windows1252Codec::encode(op.family).left(31);
            face.append(QByteArray(32 - face.size(), '\0'));
            // A negative height asks for the character height, as point sizes are meant.
            const QList<qint16> logfont = {
                qint16(-op.pixelSize),
                0,
                qint16(op.escapement), // escapement and orientation: the baseline's angle
                qint16(op.escapement),
                qint16(op.bold ? 700 : 400),
                0 /* italic, underline */,
                0 /* strike-out, ANSI */,
                0 /* precisions */,
                qint16(0x22 << 8 | 0x04) /* swiss, variable pitch; anti-aliased */};
            b.create(kCreateFont, logfont, face, b.m_font);
        }
        // Text colour is a separate setting, written only when it changes.
        if (text != op.colour) {
            text = op.colour;
            b.record(kSetTextColor, WmfBuilder::colour(text));
        }
        // A TextOut record holds the byte count, then the string padded to whole words, then y and
        // x.
        QByteArray bytes = Windows1252Codec::encode(op.text);
        const qint16 count = qint16(bytes.size());
        if (bytes.size() % 2)
            bytes.append('\0');
        QByteArray tail = bytes;
        WmfBuilder::put16(tail, quint16(qint16(op.from.y())));
        WmfBuilder::put16(tail, quint16(qint16(op.from.x())));
        b.record(kTextOut, {count}, tail);
    }
    b.record(kEof, {});

    QByteArray out;
    // Placeable header: bounding box in units of 1/96 inch.
    QByteArray placeable;
    // The placeable-header key comes first, then handle 0, the bounding box as left, top, right
    // and bottom, the units per inch, and a reserved double word.
    WmfBuilder::put32(placeable, 0x9AC6CDD7);
    for (quint16 v :
         {quint16(0), quint16(0), quint16(0), quint16(size.width()), quint16(size.height()), quint16(96)})
        WmfBuilder::put16(placeable, v);
    WmfBuilder::put32(placeable, 0);
    quint16 checksum = 0;
    // The checksum XORs the ten words that come before it.
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(placeable.constData() + 2 * i);
    WmfBuilder::put16(placeable, checksum);
    out += placeable;

    WmfBuilder::put16(out, 1); // in memory
    WmfBuilder::put16(out, 9); // header words
    WmfBuilder::put16(out, 0x0300);
    // File size in words: this 9-word header plus the records, which are all whole words.
    WmfBuilder::put32(out, quint32(9 + b.records.size() / 2));
    // The object count tells the player how large a table to set aside.
    WmfBuilder::put16(out, quint16(b.slotsUsed));
    WmfBuilder::put32(out, b.largestRecord);
    WmfBuilder::put16(out, 0);
    return out + b.records;
}

} // namespace kx::MetafileWriters
