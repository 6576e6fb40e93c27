#pragma once

#include <QMainWindow>
#include <QString>

namespace kx {

class SettingsStore;

// Where a window keeps the arrangement of its tool bars: value "Layout" in `section` of `key`.
struct ToolBarLayoutPlace
{
    QString key;
    QString section;
};

// A window's tool-bar arrangement (positions, docking sides, floating, hidden bars) as stored text,
// and back. Tool bars need object names for this; an unreadable or foreign value is ignored so a
// damaged store never costs the user the window's default bars.
void restoreToolBarLayout(QMainWindow& window, const SettingsStore& store, const ToolBarLayoutPlace& place);
void storeToolBarLayout(const QMainWindow& window, SettingsStore& store, const ToolBarLayoutPlace& place);

// A main window used as a plain child widget: a dialog puts its tool bars and its body in one, so
// the user can move, dock and float the bars as in the program's main window.
class ToolBarHost : public QMainWindow
{
    Q_OBJECT

public:
    explicit ToolBarHost(QWidget* parent = nullptr);

    // Keeps the arrangement at `place` in `store`: put back each time the window shows, kept each
    // time it hides, however the window closes.
    void keepLayout(SettingsStore* store, ToolBarLayoutPlace place);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    SettingsStore* m_store = nullptr;
    ToolBarLayoutPlace m_place;
};

} // namespace kx
