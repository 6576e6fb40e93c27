#pragma once

#include <QDialog>
#include <QString>

#include <functional>

namespace kx {

// What the program lends its tool windows: the same few services, built once by the wiring and
// handed to each window by reference instead of one function at a time. A service left empty does
// nothing (a test needs only the ones it uses); a dialog then simply runs modally.
struct WindowServices
{
    std::function<int(QDialog&)> runModal;        // shows a dialog modally; tests script it instead
    std::function<void()> scanNetwork;            // the drive network's scan window
    std::function<void()> showNetwork;            // the network tree
    std::function<void(const QString&)> openHelp; // a help topic
    std::function<void()> beep;
    std::function<QString()> projectName; // the open project's path, else its name, else ""

    int modal(QDialog& dialog) const { return runModal ? runModal(dialog) : dialog.exec(); }
    void scan() const
    {
        if (scanNetwork)
            scanNetwork();
    }
    void network() const
    {
        if (showNetwork)
            showNetwork();
    }
    void help(const QString& topic) const
    {
        if (openHelp)
            openHelp(topic);
    }
    void ring() const
    {
        if (beep)
            beep();
    }
    QString project() const { return projectName ? projectName() : QString(); }
};

} // namespace kx
