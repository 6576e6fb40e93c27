#pragma once

#include <QDialog>

#include <vector>

class QLabel;

namespace kx {

class DriveLink;

// "Line statistics": what the link has seen since it was opened or last reset, kept up to date
// while exchanges run. Shown without blocking, so it can watch a transfer.
class LineStatisticsWindow : public QDialog
{
    Q_OBJECT

public:
    explicit LineStatisticsWindow(DriveLink& link, QWidget* parent = nullptr);

    void refreshCounts();
    void resetCounts();

private:
    DriveLink& m_link;
    std::vector<QLabel*> m_values;
};

} // namespace kx
