/*
 * Turns a recorded picture into Enhanced Metafile bytes through libEMF, writing to a memory stream
 * rather than a file. The device context is set so that one logical unit is one report unit of
 * 1/96 inch. Each recorded line and text op is then replayed with GDI calls, reusing pen, font and
 * text colour until an op needs different ones. On failure it returns empty bytes and sets a
 * reason in error when given.
 */
#include "report/MetafileRecorder.h"

#include <libEMF/emf.h>

#include <cstdio>
#include <cstdlib>

namespace kx::MetafileWriters {

namespace {

COLORREF colourRef(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

std::basic_string<WCHAR> wide(const QString& text)
{
    std::basic_string<WCHAR> out;
    for (const QChar c : text)
        out.push_back(WCHAR(c.unicode()));
    return out;
}

} // namespace

QByteArray emf(const MetafileRecorder& picture, QString* error)
{
    // libEMF writes to a stdio stream; a memory stream keeps the bytes for the safe save.
    char* buffer = nullptr;
    size_t length = 0;
    FILE* stream = open_memstream(&buffer, &length);
    if (!stream) {
        if (error)
            *error = QStringLiteral("no memory for the metafile");
        return {};
    }
    const QSize size = picture.size();
    // The frame is given in hundredths of a millimetre.
    const RECT frame = {0, 0, LONG(size.width() * 2540 / 96), LONG(size.height() * 2540 / 96)};
    HDC dc = CreateEnhMetaFileWithFILEW(0, stream, &frame, nullptr);
    if (!dc) {
        std::fclose(stream);
        std::free(buffer);
        if (error)
            *error = QStringLiteral("the metafile could not be started");
        return {};
    }
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, size.width(), size.height(), nullptr);
    // Our units are 1/96 inch; the reference device has a resolution of its own.
    const double perMmX = double(GetDeviceCaps(dc, HORZRES)) / GetDeviceCaps(dc, HORZSIZE);
    const double perMmY = double(GetDeviceCaps(dc, VERTRES)) / GetDeviceCaps(dc, VERTSIZE);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    // The viewport is the picture's size in the reference device's pixels (millimetres times
    // pixels per millimetre), so with the window extent above one logical unit maps to 1/96 inch.
    SetViewportExtEx(dc, int(size.width() * 25.4 / 96.0 * perMmX + 0.5),
                     int(size.height() * 25.4 / 96.0 * perMmY + 0.5), nullptr);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BASELINE | TA_LEFT);

    HGDIOBJ pen = 0;
    HGDIOBJ font = 0;
    QColor penColour;
    QColor textColour;
    QString fontKey;
    // The new object is selected before the old one is deleted, so a GDI object is never deleted
    // while selected into the context.
    auto replace = [dc](HGDIOBJ& current, HGDIOBJ created) {
        SelectObject(dc, created);
        if (current)
            DeleteObject(current);
        current = created;
    };
    for (const MetafileOp& op : picture.ops) {
        if (op.kind == MetafileOp::Line) {
            if (!pen || penColour != op.colour) {
                penColour = op.colour;
                replace(pen, CreatePen(PS_SOLID, 1, colourRef(penColour)));
            }
            MoveToEx(dc, op.from.x(), op.from.y(), nullptr);
            LineTo(dc, op.to.x(), op.to.y());
            continue;
        }
        // Fonts are keyed by family, pixel size and weight, as in "Arial12b", so consecutive text
        // in one font reuses one font object.
        const QString key =
            op.family + QString::number(op.pixelSize) + (op.bold ? QLatin1Char('b') : QLatin1Char('n'));
        if (!font || key != fontKey) {
            fontKey = key;
            const std::basic_string<WCHAR> face = wide(op.family.left(31));
            // A negative height asks GDI for that character height rather than cell height, and
            // the face is cut to 31 characters to fit LOGFONT's 32 with the terminator.
            replace(font, CreateFontW(-op.pixelSize, 0, 0, 0, op.bold ? FW_BOLD : FW_NORMAL, 0, 0, 0,
                                      ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                      VARIABLE_PITCH | FF_SWISS, face.c_str()));
        }
        // textColour starts as an invalid QColor, so the first text op always sets the colour.
        if (textColour != op.colour) {
            textColour = op.colour;
            SetTextColor(dc, colourRef(textColour));
        }
        const std::basic_string<WCHAR> text = wide(op.text);
        TextOutW(dc, op.from.x(), op.from.y(), text.c_str(), int(text.size()));
    }
    // Closing the metafile finishes its records in the stream, and the stream must be closed
    // before buffer and length are read; the buffer is freed once copied.
    HENHMETAFILE metafile = CloseEnhMetaFileWithFILE(dc);
    DeleteEnhMetaFile(metafile);
    std::fclose(stream);
    QByteArray bytes(buffer, qsizetype(length));
    std::free(buffer);
    if (bytes.isEmpty() && error)
        *error = QStringLiteral("the metafile came out empty");
    return bytes;
}

} // namespace kx::MetafileWriters
