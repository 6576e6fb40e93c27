#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace kx {

// One tab of a group page: its parameters as runs of numbers, each run all edit fields or all lists,
// and the notes shown beneath them.
struct GroupTab
{
    struct Run
    {
        int first;
        int last;
        bool list;
    };
    QString title;
    std::vector<Run> runs;
    QStringList notes;
};

struct GroupPageLayout
{
    char group;      // 'A', 'B', 'C' or 'S'
    QString caption; // "KX300 Cn Parameters"
    std::vector<GroupTab> tabs;
};

// The built-in layout of the page for a group letter; nullptr for any other letter.
const GroupPageLayout* groupPageLayout(char group);

// Object name stem of a parameter's controls: "Cn_05" (add "Label", "Ext", "TR").
QString controlStem(char group, int number);

} // namespace kx
