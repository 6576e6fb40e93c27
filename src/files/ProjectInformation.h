#pragma once

#include <QString>
#include <QStringList>

namespace kx {

// Project name, user name and information lines: what project files carry besides the values and
// what the project information window edits.
struct ProjectInformation
{
    static constexpr int kMaxName = 60;       // characters kept of the project and user name
    static constexpr int kMaxLines = 20;      // information lines kept
    static constexpr int kMaxLineLength = 80; // characters kept of an information line
    static constexpr int kMaxText = 1600;     // characters the information window accepts

    QString ProjectName;
    QString UserName;
    QStringList InfoLines; // at most kMaxLines

    void clear()
    {
        ProjectName.clear();
        UserName.clear();
        InfoLines.clear();
    }
    // Applies the kept lengths to what was typed into the information window.
    void setFromTyped(const QString& project, const QString& user, const QString& text)
    {
        ProjectName = project.left(kMaxName);
        UserName = user.left(kMaxName);
        InfoLines.clear();
        const QStringList typed = text.left(kMaxText).split(QLatin1Char('\n'));
        for (int i = 0; i < typed.size() && i < kMaxLines; ++i)
            InfoLines << typed[i].left(kMaxLineLength);
        while (!InfoLines.isEmpty() && InfoLines.last().isEmpty())
            InfoLines.removeLast();
    }
    // Whether any information line holds text; decides whether the window is shown after a load.
    bool hasInformationLines() const
    {
        for (const QString& line : InfoLines) {
            if (!line.trimmed().isEmpty())
                return true;
        }
        return false;
    }
};

} // namespace kx
