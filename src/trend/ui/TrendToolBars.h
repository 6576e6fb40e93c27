#pragma once

#include "widgets/CommandRows.h"

#include <QString>

#include <initializer_list>
#include <map>

class QAction;
class QComboBox;
class QToolBar;
class QToolButton;

namespace kx {

class ToolBarHost;
class TrendRecorderWindow;

// The trend window's commands: its tool bars, built from one table per bar, and which of the
// commands the window's state leaves open.
class TrendToolBars
{
public:
    // What the commands follow.
    struct State
    {
        bool sampling = false;
        bool loading = false; // a recording is being read in
        bool live = false;    // online, not playback-only
        bool recording = false;
        bool keypad = false; // "Keypad" offered
        bool demo = false;   // the demo runs
        bool loaded = false; // a recording is in the chart
    };

    // The bars go into `host` in rows; their commands act on `window`.
    TrendToolBars(TrendRecorderWindow& window, ToolBarHost& host);

    void update(const State& state);
    void enable(const char* name, bool on);
    QComboBox* sampleBox() const { return m_sampleBox; }

private:
    QToolBar* addBar(const QString& title, std::initializer_list<CommandRow> rows);
    void keep(const QList<QAction*>& actions);
    QToolButton* buildExportButton();

    TrendRecorderWindow& m_window;
    QComboBox* m_sampleBox = nullptr;
    QToolButton* m_exportButton = nullptr;
    std::map<QString, QAction*> m_actions;
};

} // namespace kx
