#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <array>

namespace kx {

// Where reply bytes land: 1000 bytes, the 1-based number of the last byte stored and a
// data-arrived flag. The count wraps to 1 past the end, so no byte is ever written outside.
class ReceiveBuffer
{
public:
    static constexpr int kSize = 1000;

    void clear();
    void store(const QByteArray& bytes);

    int count() const { return m_count; }
    bool dataArrived() const { return m_dataArrived; }
    quint8 at(int index) const { return m_bytes[std::size_t(index)]; }
    // Bytes 0..count-1 (what a check looks at).
    QByteArray contents() const;

private:
    std::array<quint8, kSize> m_bytes{};
    qint32 m_count = 0;
    bool m_dataArrived = false;
};

} // namespace kx
