#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace kx {

// One running program per user: a second start hands its command line to the first one and
// ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);

    // True when a running instance took the command line: this process should end.
    bool handOver(const QString& commandLine);
    // Becomes the instance that later starts talk to; false when that fails (the program
    // runs on without the guard).
    bool listen();

    static QString defaultName();

Q_SIGNALS:
    void commandLineReceived(const QString& commandLine);

private:
    void onNewConnection();

    QString m_name;
    QLocalServer* m_server = nullptr;
};

} // namespace kx
