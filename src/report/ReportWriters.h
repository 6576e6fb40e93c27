#pragma once

#include "report/ReportFormat.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class QPagedPaintDevice;

namespace kx {

struct ReportDocument;
class ReportPages;

// The report in each file format, as bytes. An empty result with `error` set means the writer
// failed; nothing is written then.
namespace ReportWriters {

QByteArray text(const ReportDocument& document);
QByteArray rtf(const ReportDocument& document);
QByteArray html(const ReportDocument& document);
QByteArray xhtml(const ReportDocument& document);
QByteArray xls(const ReportDocument& document);

// The paged targets take any paged print-out; a multi-page picture stacks the pages one below
// the other, so the one file the user named holds the whole report.
QByteArray pdf(const ReportPages& pages, QString* error);
// All pages one below the other, at 96 dots per inch.
QImage pageStrip(const ReportPages& pages);
QByteArray image(const ReportPages& pages, const char* qtFormat, QString* error);
QByteArray gif(const ReportPages& pages, QString* error);
QByteArray wmf(const ReportPages& pages, QString* error);
QByteArray emf(const ReportPages& pages, QString* error);
// Every page on a paged device (a printer or PDF writer), one device page each.
bool paint(const ReportPages& pages, QPagedPaintDevice& device);
// Text lines as they stand, in a fixed-pitch type shrunk until the longest line fits the page
// width, on as many device pages as they take (a quick print of a listing or the event log).
bool paintLines(const QStringList& lines, QPagedPaintDevice& device);
// The paged formats only (PDF, BMP, GIF, JPEG, WMF, EMF); empty with `error` set for the others.
QByteArray renderPages(const ReportPages& pages, ReportFormat format, QString* error);

// Any format of a banded report.
QByteArray render(const ReportDocument& document, ReportFormat format, QString* error);
bool paint(const ReportDocument& document, QPagedPaintDevice& device);

} // namespace ReportWriters

// Writes the report to `path` through the safe save: a failure leaves any previous file as it was.
bool exportReport(const ReportDocument& document, ReportFormat format, const QString& path,
                  QString* error = nullptr);
bool exportPages(const ReportPages& pages, ReportFormat format, const QString& path,
                 QString* error = nullptr);

} // namespace kx
