/*
 * Copies reply bytes into a fixed array; past 1000 bytes the count restarts at 1, so contents()
 * then holds only the bytes stored since that wrap.
 */
#include "comm/ReceiveBuffer.h"

namespace kx {

void ReceiveBuffer::clear()
{
    m_dataArrived = false;
    m_count = 0;
    m_bytes.fill(0);
}

void ReceiveBuffer::store(const QByteArray& bytes)
{
    for (char b : bytes) {
        if (m_count >= kSize)
            m_count = 1;
        else
            ++m_count;
        m_bytes[std::size_t(m_count - 1)] = quint8(b);
    }
    m_dataArrived = true;
}

QByteArray ReceiveBuffer::contents() const
{
    return QByteArray(reinterpret_cast<const char*>(m_bytes.data()), m_count);
}

} // namespace kx
