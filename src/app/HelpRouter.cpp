/*
 * Opens help pages, PDF manuals and web pages through a replaceable opener, turning each failure
 * into a message. Help topics fall back to the contents page. PDF names are reduced to a file name
 * inside the program folder, and the opening is logged. Web addresses must be http or https.
 */
#include "app/HelpRouter.h"

#include "services/EventLog.h"
#include "services/PromptService.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

namespace kx {

namespace {

bool systemHasPdfViewer()
{
#ifdef Q_OS_WIN
    // On Windows a viewer counts as present when the .pdf class in the registry has a default
    // value.
    QSettings classes(QStringLiteral("HKEY_CLASSES_ROOT\\.pdf"), QSettings::NativeFormat);
    return !classes.value(QStringLiteral("Default")).toString().isEmpty();
#elif defined(Q_OS_MACOS)
    return true;
#else
    QProcess query;
    // Elsewhere the desktop's default handler for PDF is queried; a query that takes over three
    // seconds, fails or prints nothing counts as no viewer.
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/pdf")});
    if (!query.waitForFinished(3000))
        return false;
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
#endif
}

} // namespace

HelpRouter::HelpRouter(PromptService& prompt, EventLog& log, const QString& programFolder)
    : opener([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      pdfViewerAvailable(systemHasPdfViewer), m_prompt(prompt), m_log(log), m_folder(programFolder)
{
}

QString HelpRouter::helpFolder() const
{
    return m_folder + QStringLiteral("/KXLINK");
}

QString HelpRouter::topicPath(const QString& topic) const
{
    return helpFolder() + QLatin1Char('/') + topic + QStringLiteral(".html");
}

bool HelpRouter::showHelp(const QString& topic)
{
    QString path = topicPath(topic);
    // A missing topic page falls back to "contents"; only when that is missing too is an error
    // shown.
    if (!QFileInfo::exists(path))
        path = topicPath(QStringLiteral("contents"));
    if (!QFileInfo::exists(path)) {
        m_prompt.error(QStringLiteral("Help file not found!"));
        return false;
    }
    return open(QUrl::fromLocalFile(path));
}

bool HelpRouter::open(const QUrl& url)
{
    if (opener(url))
        return true;
    // No program here opens documents (no desktop, no URL launcher): say so and where it is.
    const QString where = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    m_prompt.warning(QStringLiteral("No program to show this document was found on this computer.\n"
                                    "Open it yourself: ") +
                     where);
    return false;
}

bool HelpRouter::openPdf(const QString& fileName)
{
    if (!pdfViewerAvailable()) {
        m_prompt.information(QStringLiteral("This option requires a PDF viewer to be installed on your PC."));
        return false;
    }
    // Only a plain name in the program folder: a stored setting cannot point elsewhere.
    const QString path = m_folder + QLatin1Char('/') + QFileInfo(fileName).fileName();
    if (!QFileInfo(path).isFile()) {
        m_prompt.error(QStringLiteral("PDF File not found!"));
        return false;
    }
    if (!open(QUrl::fromLocalFile(path)))
        return false;
    // Logged only after the opener reported success.
    m_log.AddLogEntry(QStringLiteral("PDF File opened: ") + QDir::toNativeSeparators(path));
    return true;
}

bool HelpRouter::openWebPage(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    // Any scheme other than http or https returns false without a message.
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        return false;
    return open(url);
}

} // namespace kx
