/*
 * Stores a window's tool-bar state as Base64 text in the settings store and restores it from
 * there; once keepLayout has given it a store, ToolBarHost restores the layout on each show and
 * stores it on each hide.
 */
#include "widgets/ToolBarLayout.h"

#include "services/SettingsStore.h"

namespace kx {

namespace {
const QString kValue = QStringLiteral("Layout");
// Raise when the bars of a window change so an old arrangement is not forced on new bars.
constexpr int kLayoutVersion = 0;
} // namespace

void restoreToolBarLayout(QMainWindow& window, const SettingsStore& store, const ToolBarLayoutPlace& place)
{
    const QString text = store.readString(place.key, place.section, kValue, QString());
    if (text.isEmpty())
        return;
    // A malformed Base64 text decodes to empty and is skipped, which keeps the default bars.
    const QByteArray state = QByteArray::fromBase64(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!state.isEmpty())
        window.restoreState(state, kLayoutVersion);
}

void storeToolBarLayout(const QMainWindow& window, SettingsStore& store, const ToolBarLayoutPlace& place)
{
    store.writeString(place.key, place.section, kValue,
                      QString::fromLatin1(window.saveState(kLayoutVersion).toBase64()));
}

ToolBarHost::ToolBarHost(QWidget* parent) : QMainWindow(parent)
{
    // Lets the main window sit inside another widget instead of being a top-level window.
    setWindowFlags(Qt::Widget);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

void ToolBarHost::keepLayout(SettingsStore* store, ToolBarLayoutPlace place)
{
    // The store is only referenced, not deleted here, so it must outlive the host.
    m_store = store;
    m_place = std::move(place);
}

void ToolBarHost::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_store)
        restoreToolBarLayout(*this, *m_store, m_place);
}

void ToolBarHost::hideEvent(QHideEvent* event)
{
    if (m_store)
        storeToolBarLayout(*this, *m_store, m_place);
    QMainWindow::hideEvent(event);
}

} // namespace kx
