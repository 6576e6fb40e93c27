#include "app/SingleInstance.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QWidget>

namespace kx {

namespace {
constexpr int kWaitMs = 1000;
constexpr qint64 kMaxMessage = 64 * 1024;
constexpr int kRetryMs = 200;
} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent), m_name(name)
{
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &SingleInstance::deliverPending);
}

QString SingleInstance::defaultName()
{
    QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    return QStringLiteral("KXLink-") + user;
}

QString SingleInstance::handedLine(const QString& commandLine)
{
    const QFileInfo file(commandLine);
    return !commandLine.isEmpty() && file.isFile() ? file.absoluteFilePath() : commandLine;
}

QString SingleInstance::handOverNotice(const QString& commandLine)
{
    if (commandLine.isEmpty())
        return QStringLiteral("kxlink: KX Link is already running; brought its window to the front.");
    return QStringLiteral("kxlink: KX Link is already running; handed \"%1\" to it.")
        .arg(handedLine(commandLine));
}

bool SingleInstance::shellIdle()
{
    // Inside exec() of the application the loop level is 1; a modal dialog or a wait of a command
    // runs a nested loop.
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget() &&
           QThread::currentThread()->loopLevel() <= 1;
}

bool SingleInstance::handOver(const QString& commandLine)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kWaitMs))
        return false;
    socket.write(handedLine(commandLine).toUtf8() + '\n');
    socket.waitForBytesWritten(kWaitMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // A crashed run may have left its socket behind.
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
    }
}

void SingleInstance::readFrom(QLocalSocket* socket)
{
    if (socket->bytesAvailable() > kMaxMessage) {
        socket->abort();
        return;
    }
    if (!socket->canReadLine())
        return;
    m_pending = QString::fromUtf8(socket->readLine()).trimmed();
    // Delivered from the timer, once this handler has returned and the socket is left alone.
    m_retry.start();
    QTimer::singleShot(0, this, &SingleInstance::deliverPending);
}

void SingleInstance::deliverPending()
{
    if (!m_pending) {
        m_retry.stop();
        return;
    }
    if (m_delivering || (m_ready && !m_ready()))
        return;
    const QString line = *m_pending;
    m_pending.reset();
    m_retry.stop();
    m_delivering = true;
    Q_EMIT commandLineReceived(line);
    m_delivering = false;
}

} // namespace kx
