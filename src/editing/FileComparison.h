#pragma once

#include "editing/OverviewListing.h"
#include "model/ProgramMemoryDiff.h"
#include "report/ReportDocument.h"

#include <QDateTime>

namespace kx {

// Two project files compared, as the overview window lists them and the report prints them: the
// parameters whose settings differ, the first file's setting marked [A], the second's [B].
struct FileComparison
{
    QString firstName; // file names as shown
    QString secondName;
    QString firstDrive; // "440V: 1 HP/ 0.75 kW, firmware ..."
    QString secondDrive;
    QList<ParameterDiff> rows;

    OverviewListing listing() const;
    ReportDocument report(const QString& projectName, const QStringList& commentLines,
                          const QDateTime& now) const;
};

} // namespace kx
