#include "app/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

bool SingleInstance::isPrivateFolder(const QString& folder)
{
#ifdef Q_OS_UNIX
    struct stat st;
    if (folder.isEmpty() || ::lstat(QFile::encodeName(folder).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
#else
    return !folder.isEmpty() && QFileInfo(folder).isDir();
#endif
}

QString SingleInstance::defaultName()
{
#ifdef Q_OS_UNIX
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime))
        return QDir(runtime).filePath(QStringLiteral("kxlink.socket"));
    // A name of the user's id, not of USER: the environment may lack or fake it.
    const QString folder = QDir(QDir::tempPath()).filePath(QStringLiteral("kxlink-%1").arg(::geteuid()));
    // Made with 0700 when missing; one that exists must already be ours and closed to others, or
    // someone else prepared it.
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    if (!isPrivateFolder(folder))
        return QString();
    return QDir(folder).filePath(QStringLiteral("kxlink.socket"));
#else
    return QStringLiteral("KXLink-") + qEnvironmentVariable("USERNAME");
#endif
}

bool SingleInstance::peerIsThisUser(const QLocalSocket& socket, const QString& name)
{
#ifdef Q_OS_UNIX
    const int fd = int(socket.socketDescriptor());
    if (fd < 0)
        return false;
#ifdef SO_PEERCRED
    struct ucred credentials;
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || credentials.uid != ::geteuid())
        return false;
#endif
    // Where the name is a path, the socket file must be ours too.
    struct stat st;
    if (QDir::isAbsolutePath(name) &&
        (::lstat(QFile::encodeName(name).constData(), &st) != 0 || st.st_uid != ::geteuid()))
        return false;
    return true;
#else
    Q_UNUSED(socket);
    Q_UNUSED(name);
    return true;
#endif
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
    if (m_name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kWaitMs))
        return false;
    // Someone else listening under our name gets nothing; this start runs on its own.
    if (!peerIsThisUser(socket, m_name)) {
        socket.abort();
        return false;
    }
    socket.write(handedLine(commandLine).toUtf8() + '\n');
    socket.waitForBytesWritten(kWaitMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen()
{
    if (m_name.isEmpty())
        return false;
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
