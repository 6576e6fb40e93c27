#include "editing/ui/SectionTabs.h"

#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>

namespace kx {

namespace {

// The style lays west tabs out for text turned on its side; this bar sizes and paints them for
// text written across.
class AcrossTabBar : public QTabBar
{
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override
    {
        QSize size = QTabBar::tabSizeHint(index);
        size.transpose();
        return size;
    }

    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        for (int i = 0; i < count(); ++i) {
            QStyleOptionTab tab;
            initStyleOption(&tab, i);
            painter.drawControl(QStyle::CE_TabBarTabShape, tab);
            // The caption as on a tab at the top, in the same rectangle.
            tab.shape = QTabBar::RoundedNorth;
            painter.drawControl(QStyle::CE_TabBarTabLabel, tab);
        }
    }
};

} // namespace

SectionTabs::SectionTabs(QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new AcrossTabBar(this));
    setTabPosition(QTabWidget::West);
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
}

} // namespace kx
