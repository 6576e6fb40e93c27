#pragma once

#include <QString>
#include <QStringList>

namespace kx {

// What the user tells about a project; project files store it, reports print it.
struct ProjectInformation
{
    static constexpr int kMaxName = 60;
    static constexpr int kMaxLines = 20;
    static constexpr int kMaxLineLength = 80;
    static constexpr int kMaxText = 1600;

    QString projectName;
    QString userName;
    QStringList lines; // at most 20, each at most 80 characters

    void clear()
    {
        projectName.clear();
        userName.clear();
        lines.clear();
    }
    // Applies the kept lengths to typed text.
    void setFromTyped(const QString& project, const QString& user, const QString& text)
    {
        projectName = project.left(kMaxName);
        userName = user.left(kMaxName);
        lines.clear();
        const QStringList typed = text.left(kMaxText).split(QLatin1Char('\n'));
        for (int i = 0; i < typed.size() && i < kMaxLines; ++i)
            lines << typed[i].left(kMaxLineLength);
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    }
};

} // namespace kx
