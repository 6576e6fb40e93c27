#pragma once

#include <QTabWidget>

namespace kx {

// A tab control whose captions stand one under the other on its left side, written across, so
// that every section of a long page is in sight and one click away.
class SectionTabs : public QTabWidget
{
    Q_OBJECT

public:
    explicit SectionTabs(QWidget* parent = nullptr);
};

} // namespace kx
