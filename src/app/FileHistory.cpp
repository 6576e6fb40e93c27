/*
 * Keeps four recent project paths: adding pushes a path to the front, and rebuilding blanks later
 * duplicates and decides which entries get a reopen button.
 */
#include "app/FileHistory.h"

namespace kx {

void FileHistory::add(QStringList& history, const QString& path)
{
    while (history.size() < 4)
        history.append(QString());
    history.insert(0, path);
    // For example a,b,c,d plus x gives x,a,b,c; a duplicate added here stays until rebuild blanks
    // it.
    history = history.mid(0, 4);
}

QStringList FileHistory::rebuild(QStringList& history, const std::function<bool(const QString&)>& fileExists)
{
    while (history.size() < 4)
        history.append(QString());
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) {
            if (!history[j].isEmpty() && history[j] == history[i])
                history[j].clear();
        }
    }
    QStringList captions;
    for (int i = 0; i < 4; ++i) {
        const QString& path = history[i];
        const bool shown = !path.isEmpty() && !path.startsWith(QLatin1Char('*')) && fileExists(path);
        captions << (shown ? path : QString());
    }
    return captions;
}

} // namespace kx
