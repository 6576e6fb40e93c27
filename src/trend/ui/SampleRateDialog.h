#pragma once

#include <QDialog>

class QLineEdit;

namespace kx {

// "Sample Rate": the custom number of complete cycles per recorded line.
class SampleRateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SampleRateDialog(qint16 value, QWidget* parent = nullptr);
    qint16 value() const { return m_value; }

    // Enter: keeps the number and shows it as an unsigned 16-bit value; leaving: the same, 0 becomes 1.
    void takeEntry(bool leaving);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int kTyped = 4; // characters the user may type
    QLineEdit* m_edit;
    qint16 m_value;
};

} // namespace kx
