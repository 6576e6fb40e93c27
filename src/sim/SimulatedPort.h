#pragma once

#include "comm/SerialPort.h"

#include <optional>

namespace kx {

class DriveBus;

// A serial port wired straight to a simulated drive bus in the same process. It answers only
// on its own port number (0: any), like a converter plugged into one socket.
class SimulatedPort : public SerialPort
{
    Q_OBJECT

public:
    explicit SimulatedPort(DriveBus& bus, int portNumber = 1, QObject* parent = nullptr);

    bool open(int portNumber) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    PortOpenError openError() const override { return m_openError; }
    QString openErrorDetail() const override { return m_openDetail; }

    // The bus takes the master's character format, so pacing follows the settings.
    void setLineSettings(const LineSettings& settings) override;
    // Drives set to this format (speed, parity, data and stop bits): a master sending in any other
    // hears nothing back, as on a real line. None (the default): the drives take any format.
    void setDrivesLine(std::optional<LineSettings> line) { m_drivesLine = line; }
    LineSettings lineSettings() const override { return m_line; }

    bool setRts(bool on) override;
    bool setDtr(bool on) override;
    bool cts() const override { return m_open && m_rts; }

    qint64 freeOutputSpace() const override { return 4096; }
    qint64 queuedOutputBytes() const override { return 0; }
    qint64 write(const QByteArray& bytes) override;
    qint64 bytesAvailable() const override { return m_input.size(); }
    QByteArray read(qint64 maxBytes) override;
    // An unpaced bus answers at once, which no real line can.
    bool carriesLineTiming() const override;

private:
    void onTransmit(const QByteArray& bytes);

    DriveBus& m_bus;
    int m_portNumber;
    bool m_open = false;
    bool m_rts = false;
    LineSettings m_line;
    std::optional<LineSettings> m_drivesLine;
    QByteArray m_input;
    PortOpenError m_openError = PortOpenError::None;
    QString m_openDetail;
};

} // namespace kx
