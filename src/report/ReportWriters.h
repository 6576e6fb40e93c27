#pragma once

#include "report/ReportFormat.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class QPagedPaintDevice;

namespace kx {

struct ReportDocument;
class ReportLayout;

// The report in each file format, as bytes. An empty result with `error` set means the writer
// failed; nothing is written then.
namespace ReportWriters {

QByteArray text(const ReportDocument& document);
QByteArray rtf(const ReportDocument& document);
QByteArray html(const ReportDocument& document);
QByteArray xhtml(const ReportDocument& document);
QByteArray xls(const ReportDocument& document);
QByteArray pdf(const ReportDocument& document, QString* error);
// All pages one below the other, at 96 dots per inch.
QImage pageStrip(const ReportDocument& document);
QByteArray image(const ReportDocument& document, const char* qtFormat, QString* error);
QByteArray gif(const ReportDocument& document, QString* error);
QByteArray wmf(const ReportDocument& document, QString* error);
QByteArray emf(const ReportDocument& document, QString* error);

// Every page on a paged device (a printer or PDF writer), one device page each.
bool paint(const ReportDocument& document, QPagedPaintDevice& device);

QByteArray render(const ReportDocument& document, ReportFormat format, QString* error);

} // namespace ReportWriters

// Writes the report to `path` through the safe save: a failure leaves any previous file as it was.
bool exportReport(const ReportDocument& document, ReportFormat format, const QString& path, QString* error = nullptr);

} // namespace kx
