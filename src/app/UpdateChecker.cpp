/*
 * Fetches a small version file and reports the outcome through finished. The result is Failed on a
 * network error or an unreadable first line; otherwise it is Newer or Same, measured against the
 * current version. A non-null m_reply marks a running check, so only one request runs at a time.
 * onFinished clears it before emitting, so a receiver may start the next check at once.
 */
#include "app/UpdateChecker.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>

namespace kx {

UpdateChecker::UpdateChecker(const QString& currentVersion, QObject* parent)
    : QObject(parent), m_current(currentVersion), m_network(new QNetworkAccessManager(this))
{
}

int UpdateChecker::compareVersions(const QString& a, const QString& b)
{
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    for (int i = 0; i < qMax(pa.size(), pb.size()); ++i) {
        const int x = pa.value(i).toInt();
        const int y = pb.value(i).toInt();
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

QString UpdateChecker::parseVersionFile(const QByteArray& data)
{
    static const QRegularExpression kVersion(QStringLiteral("^\\d{1,4}(\\.\\d{1,4}){0,3}$"));
    // Only the first line is checked. It is trimmed so that a trailing carriage return or spaces
    // do not break the match. The pattern accepts one to four dot-separated numbers of one to four
    // digits each.
    const QString first = QString::fromLatin1(data).section(QLatin1Char('\n'), 0, 0).trimmed();
    return kVersion.match(first).hasMatch() ? first : QString();
}

bool UpdateChecker::acceptableUrl(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    // Rejects malformed addresses and those without a host, such as file URLs.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    const QString host = url.host();
    return url.scheme() == QLatin1String("http") &&
           (host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") ||
            host == QLatin1String("::1"));
}

bool UpdateChecker::check(const QString& url)
{
    if (m_reply)
        return false;
    if (!acceptableUrl(url))
        return false;
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(kTimeoutMs);
    // Redirects that would go from HTTPS to plain HTTP are refused, which keeps the rule
    // acceptableUrl enforces.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_network->get(request);
    // The file is a few bytes; anything big is not our version file.
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        // Aborting makes the reply finish with an error, so onFinished reports Failed.
        if (m_reply && received > kMaxFileSize)
            m_reply->abort();
    });
    connect(m_reply, &QNetworkReply::finished, this, &UpdateChecker::onFinished);
    return true;
}

void UpdateChecker::onFinished()
{
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    // The reply is deleted only later because this slot runs from its own signal. It can still be
    // read for the rest of this call.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        Q_EMIT finished(Result::Failed, QString(), reply->errorString());
        return;
    }
    // Reads at most kMaxFileSize bytes, matching the limit the progress check enforces.
    const QString latest = parseVersionFile(reply->read(kMaxFileSize));
    if (latest.isEmpty()) {
        Q_EMIT finished(Result::Failed, QString(),
                        QStringLiteral("The update information could not be read."));
        return;
    }
    // Only a strictly higher version counts as Newer. A file listing an older version than the
    // current one reports Same.
    Q_EMIT finished(compareVersions(latest, m_current) > 0 ? Result::Newer : Result::Same, latest, QString());
}

} // namespace kx
