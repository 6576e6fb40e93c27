#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace kx {

class EventLog;
class PromptService;

// Opens the documents delivered beside the program: help topics (HTML pages in the folder
// "KXLINK" of the program folder, one per topic) and the PDF manuals.
class HelpRouter
{
public:
    HelpRouter(PromptService& prompt, EventLog& log, const QString& programFolder);

    QString helpFolder() const;
    QString topicPath(const QString& topic) const;
    // Shows the topic in the browser; a missing page is reported.
    bool showHelp(const QString& topic);
    // Program folder + name; reports a missing viewer or file, logs the opened path.
    bool openPdf(const QString& fileName);
    bool openWebPage(const QString& address);

    // Tests replace these: what opens a document, whether a PDF viewer is installed.
    std::function<bool(const QUrl&)> opener;
    std::function<bool()> pdfViewerAvailable;

private:
    // The opener, with a message naming the document when it cannot be opened.
    bool open(const QUrl& url);

    PromptService& m_prompt;
    EventLog& m_log;
    QString m_folder;
};

} // namespace kx
