#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace kx {

class DriveBus;

// Serves a drive bus on a pseudo-terminal, so any serial master can open the slave side.
class PtyServer : public QObject
{
    Q_OBJECT

public:
    explicit PtyServer(DriveBus& bus, QObject* parent = nullptr);
    ~PtyServer() override;

    // Creates the pty; false with errorText() on failure.
    bool start();
    QString devicePath() const { return m_path; }
    QString errorText() const { return m_error; }
    // When on (the default), requests from a client whose speed or stop bits differ from the
    // bus's are garbage to the drives, as on a real line. Parity and data bits do not travel on
    // a pty (many kernels refuse them there), so the bus takes the client's word for them.
    void setCheckLine(bool on) { m_checkLine = on; }
    // "9600 8N2" as the client set the pty, empty when it cannot be read.
    QString clientLine() const;
    // The client's settings when its last bytes came (a client may restore others on close).
    QString lastClientLine() const { return m_lastClientLine; }

Q_SIGNALS:
    // The client's character format differs from the drives' (reported once per change).
    void lineMismatch(const QString& clientLine);

private:
    void onReadable();
    // The bus paces with the parity and data bits the client chose.
    void adoptClientFormat();
    void onTransmit(const QByteArray& bytes);

    DriveBus& m_bus;
    int m_master = -1;
    int m_slave = -1; // kept open so the master never sees a hang-up between clients
    QSocketNotifier* m_notifier = nullptr;
    QString m_path;
    QString m_error;
    QString m_reportedLine;
    QString m_lastClientLine;
    bool m_checkLine = true;
};

} // namespace kx
