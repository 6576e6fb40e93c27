/*
 * Provides the fakes and the fixture that shell tests build on. FakePrinters stands in for the
 * printer dialogs and sends any print to a PDF file. ShellFixture creates the program state on a
 * temporary settings file and hands it to every window through one AppContext. The constructor
 * fixes the log clock and separators and points the update URL at a closed local port; build()
 * must then run before any window exists. Every modal window passes through runModal, which
 * records its object name, runs the script for that name and rejects whatever is still open, so an
 * unscripted modal counts as cancelled.
 */
#pragma once

#include "app/AppContext.h"
#include "app/Preferences.h"
#include "app/PrinterDialogs.h"
#include "app/ShellState.h"
#include "app/ui/MainWindow.h"
#include "app/ui/OperatorWarningWindow.h"
#include "app/ui/ProgramSetupWindow.h"
#include "app/ui/ProjectInformationWindow.h"
#include "app/ui/ReportInformationWindow.h"
#include "app/ui/WelcomeWindow.h"
#include "files/FileHistory.h"
#include "model/ProgramMemory.h"
#include "services/EventLog.h"
#include "services/ScriptedPrompt.h"
#include "services/SettingsStore.h"

#include <QDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>

namespace kx::test {

struct FakePrinters : PrinterDialogs
{
    bool installed = true; // any printer at all
    bool available = true;
    bool hasDefault = true;
    // What printerSetup returns; true plays a user who confirms the setup.
    bool confirm = true;
    QString outputFile; // the confirmed setup prints here (PDF)
    // Counters a test reads to tell which printer dialog the code asked for, and how often.
    int printDialogs = 0;
    int setups = 0;

    void useDefaultPrinter(QPrinter& printer) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFile);
    }
    bool printerAvailable(const QPrinter&) override { return available; }
    bool hasDefaultPrinter() override { return hasDefault; }
    bool anyPrinterInstalled() override { return installed; }
    // Counts the call, then refuses every time, so a print path that goes through the print dialog
    // stops there.
    bool printDialog(QPrinter&) override
    {
        ++printDialogs;
        return false;
    }
    // Sets the PDF output whatever confirm says, so a confirmed setup prints into outputFile
    // inside the temporary directory.
    bool printerSetup(QPrinter& printer) override
    {
        ++setups;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFile);
        return confirm;
    }
};

// The shell's program state and windows on a temporary settings file, with every prompt scripted
// and every modal window run by a script instead of the user.
struct ShellFixture
{
    // Declared first because members are built in declaration order: the directory must exist
    // before settings names its file inside it, and it is destroyed after everything that uses it.
    QTemporaryDir dir;
    SettingsStore settings{dir.filePath(QStringLiteral("kx.ini"))};
    ProgramMemory memory;
    ScriptedPrompt prompt;
    FakePrinters printers;
    EventLog log;
    Preferences prefs;
    ShellState state;
    // Built after settings, which it reads and writes.
    FileHistory history{settings};
    // Object names of the modal windows shown, in order.
    QStringList modals;
    // What "the user" does in a modal window, by its object name; without a script it is cancelled.
    std::map<QString, std::function<void(QDialog&)>> scripts;
    // Built after every member it refers to; the last argument sends each modal window to runModal
    // instead of a real modal loop.
    AppContext context{memory, prompt, printers, settings,   log,
                       prefs,  state,  history,  dir.path(), [this](QDialog& d) { return runModal(d); }};

    std::unique_ptr<MainWindow> main;
    // Raw pointers: build() parents each window to main, so they are deleted along with it.
    ProjectInformationWindow* userInformation = nullptr;
    ProgramSetupWindow* setup = nullptr;
    ReportInformationWindow* reportInformation = nullptr;
    OperatorWarningWindow* warning = nullptr;
    WelcomeWindow* welcome = nullptr;
    // Set by the hooks that build() installs, so a test sees what the shell asked for without
    // ending the process, showing Save as or opening a real file.
    bool ended = false;
    int saveAsCalls = 0;
    QStringList opened;

    ShellFixture()
    {
        log.setClock([] { return QDateTime(QDate(2025, 3, 14), QTime(9, 5, 31)); });
        log.setSeparators(QLatin1Char('/'), QLatin1Char(':'));
        printers.outputFile = dir.filePath(QStringLiteral("print.pdf"));
        // Never reach out of this machine: the update source is a closed local port.
        settings.writeString(SettingsStore::setupKey(), QStringLiteral("UPDATE"), QStringLiteral("URL"),
                             QStringLiteral("http://127.0.0.1:9/version.txt"));
    }

    void build()
    {
        // Needs the finished context; each window takes main as parent, and main gets them through
        // setShellWindows before the hooks are replaced.
        main = std::make_unique<MainWindow>(context);
        userInformation = new ProjectInformationWindow(context, main.get());
        setup = new ProgramSetupWindow(context, main.get());
        reportInformation = new ReportInformationWindow(context, main.get());
        warning = new OperatorWarningWindow(context, main.get());
        welcome = new WelcomeWindow(context, main.get());
        main->setShellWindows(setup, welcome, userInformation, reportInformation, warning);
        main->hooks.endProcess = [this] { ended = true; };
        // Counts the request and reports success without showing a dialog.
        main->hooks.saveAs = [this] {
            ++saveAsCalls;
            return true;
        };
        main->hooks.openProjectFile = [this](const QString& path) {
            opened << path;
            return true;
        };
    }

    // Records the name before the script runs, so modals keeps the order in which windows were
    // opened, nested ones included.
    int runModal(QDialog& d)
    {
        modals << d.objectName();
        d.show();
        auto script = scripts.find(d.objectName());
        if (script != scripts.end())
            script->second(d);
        // A script that leaves the window open, or no script at all, ends in a rejection, so every
        // modal returns and its result is Rejected.
        if (d.isVisible())
            d.reject();
        // Whatever accept or reject the script triggered, for example the OK click in a setup
        // script.
        return d.result();
    }

    void storeBool(const char* name, bool value)
    {
        settings.writeBool(SettingsStore::setupKey(), QStringLiteral("PRG"), QLatin1String(name), value);
    }
    QString stored(const QString& section, const char* name)
    {
        settings.sync();
        return settings.readString(SettingsStore::setupKey(), section, QLatin1String(name),
                                   QStringLiteral("<none>"));
    }
};

} // namespace kx::test
