#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace kx {

// One running program per user: a second start hands its command line to the first one and
// ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);

    // True when a running instance took the command line: this process should end. A path that
    // names an existing file is handed over absolute, as the running program has its own folder.
    bool handOver(const QString& commandLine);
    // Becomes the instance that later starts talk to; false when that fails (the program
    // runs on without the guard).
    bool listen();

    // A received command line waits while this answers false (a modal window is open, a command
    // or a transfer runs), so it never lands in the middle of another one. Without a check it is
    // delivered as soon as the event loop is back from the socket.
    void setReadyCheck(std::function<bool()> ready) { m_ready = std::move(ready); }
    // The shell's ready check without the busy flag: no modal window or popup and no command
    // running its own event loop.
    static bool shellIdle();

    // What a second start tells on stderr before it ends.
    static QString handOverNotice(const QString& commandLine);
    // The command line as handed over: an existing file's absolute path.
    static QString handedLine(const QString& commandLine);
    // The socket's path in a folder only this user can enter: XDG_RUNTIME_DIR when it is such a
    // folder, else "kxlink-<uid>" in the temporary folder, made with mode 0700 and checked. Empty
    // when neither is safe: the program then runs without the guard.
    static QString defaultName();
    // Whether folder exists as a real folder (not a link) of this user that no one else may enter.
    static bool isPrivateFolder(const QString& folder);
    // Whether the program listening on the connected socket runs as this user: its credentials,
    // and the socket file's owner. A file name is handed to no one else.
    static bool peerIsThisUser(const QLocalSocket& socket, const QString& name);

Q_SIGNALS:
    // Never emitted from inside the socket's handlers: a receiver may run modal windows.
    void commandLineReceived(const QString& commandLine);

private:
    void onNewConnection();
    void readFrom(QLocalSocket* socket);
    void deliverPending();

    QString m_name;
    QLocalServer* m_server = nullptr;
    std::function<bool()> m_ready;
    // Only the newest command line waits: an older one would only be replaced by it.
    std::optional<QString> m_pending;
    QTimer m_retry;
    bool m_delivering = false;
};

} // namespace kx
