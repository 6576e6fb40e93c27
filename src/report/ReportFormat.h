#pragma once

#include <QString>

#include <optional>

namespace kx {

enum class ReportFormat { Text, Rtf, Html, Xhtml, Xls, Pdf, Bmp, Gif, Jpeg, Wmf, Emf };

constexpr ReportFormat kReportFormats[] = {ReportFormat::Text,  ReportFormat::Rtf, ReportFormat::Html,
                                           ReportFormat::Xhtml, ReportFormat::Xls, ReportFormat::Pdf,
                                           ReportFormat::Bmp,   ReportFormat::Gif, ReportFormat::Jpeg,
                                           ReportFormat::Wmf,   ReportFormat::Emf};

// The formats that draw pages (a document or pictures) rather than carry the report as data;
// any print-out can be saved in these.
constexpr bool isPagedFormat(ReportFormat format)
{
    return format == ReportFormat::Pdf || format == ReportFormat::Bmp || format == ReportFormat::Gif ||
           format == ReportFormat::Jpeg || format == ReportFormat::Wmf || format == ReportFormat::Emf;
}

// Short name of a format as the command line takes it: txt rtf htm xhtml xls pdf bmp gif jpg wmf emf.
QString reportFormatKey(ReportFormat format);
std::optional<ReportFormat> reportFormatFromKey(const QString& key);

} // namespace kx
