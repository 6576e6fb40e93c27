#pragma once

#include <QWidget>

class QGridLayout;

namespace kx {

// A picture of one row of the drive's terminal strip: a clamp with a screw and the terminal's
// name for each terminal, and over each the lamp or values that show its state, joined to it by
// a wire. Drawn to the widget's size.
class TerminalStripView : public QWidget
{
    Q_OBJECT

public:
    explicit TerminalStripView(QWidget* parent = nullptr);

    // Adds a terminal at the right end; `above` (none for a common terminal) stands over it.
    void addTerminal(const QString& name, QWidget* above = nullptr);
    int terminalCount() const { return int(m_names.size()); }
    QString terminalName(int i) const { return m_names.value(i); }
    // Where terminal i's clamp is drawn, in widget coordinates.
    QRect clampRect(int i) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QGridLayout* m_grid;
    QStringList m_names;
    QList<QWidget*> m_above;
};

} // namespace kx
