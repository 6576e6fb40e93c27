#pragma once

#include <QStringList>
#include <QWidget>

namespace kx {

// The loading window shown while the program builds its tables and windows.
class LoadingWindow : public QWidget
{
    Q_OBJECT

public:
    explicit LoadingWindow(const QStringList& arguments, QWidget* parent = nullptr);

    QString startupFile() const { return m_startupFile; }

    // The command-line arguments joined with single blanks (a path with blanks arrives in pieces);
    // the program's own options are left out.
    static QString startupFileFrom(const QStringList& arguments);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_startupFile;
};

} // namespace kx
