#pragma once

#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

namespace kx {

// Asks the update source for the newest version: a small text file whose first line is a
// version such as "2.10.01". It only reports; offering an update opens the download page in the
// browser, the program never fetches or runs code itself.
class UpdateChecker : public QObject
{
    Q_OBJECT

public:
    enum class Result { Newer, Same, Failed };

    explicit UpdateChecker(const QString& currentVersion, QObject* parent = nullptr);

    // Starts a check; false when one is running already or the address is not acceptable.
    bool check(const QString& url);
    bool running() const { return m_reply != nullptr; }

    // Negative, zero or positive as a is older, equal or newer than b; dotted numbers.
    static int compareVersions(const QString& a, const QString& b);
    // The version on the file's first line, or an empty text when it holds none.
    static QString parseVersionFile(const QByteArray& data);
    // HTTPS anywhere; plain HTTP only to this machine.
    static bool acceptableUrl(const QString& url);

    static constexpr int kTimeoutMs = 10000;
    static constexpr int kMaxFileSize = 4096;

Q_SIGNALS:
    // latest: the version found; reason: why it failed.
    void finished(kx::UpdateChecker::Result result, const QString& latest, const QString& reason);

private:
    void onFinished();

    QString m_current;
    QNetworkAccessManager* m_network;
    QNetworkReply* m_reply = nullptr;
};

} // namespace kx
