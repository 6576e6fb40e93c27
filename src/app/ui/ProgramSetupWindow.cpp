/*
 * Builds the program setup dialog from two tables: kGroups lays out group boxes in two columns,
 * and kBoxes adds one check box per Preferences flag to its group, named after that flag's stored
 * value name. Each showing reloads the controls from the settings store rather than from the
 * in-memory prefs, except that the two firmware flags are first pushed from memory into the store.
 * Accept writes every control back, syncs, reloads the in-memory prefs and, if "Standard software"
 * changed since the showing, offers to start the drive selection. Cancel only rejects, so the
 * stored values stay as they were.
 */
#include "app/ui/ProgramSetupWindow.h"

#include "app/AppContext.h"
#include "app/Preferences.h"
#include "services/EventLog.h"
#include "services/PromptService.h"
#include "services/SettingsStore.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace kx {

namespace {

// One group box: its title and the column it goes in (0 left, 1 right).
struct GroupRow
{
    const char* title;
    int column;
};

// Order matters, because kBoxes refers to groups by index and the constructor puts the motor
// choice in index 4 and the node count in index 5; these two groups get no check boxes from
// kBoxes.
const GroupRow kGroups[] = {
    {"Program Startup", 0},
    {"Program Appearance", 0},
    {"Drive Firmware / Scan ", 0},
    {"User Mode:", 0},
    {"Drive Default Class:", 0},
    {"Network Node Scan", 0},
    {"Dialog Boxes / Parameter Overview / User Information", 1},
    {"Communication", 1},
    {"Digital Operator:", 1},
};

struct BoxRow
{
    bool Preferences::*flag; // its stored value name is the box's object name
    const char* caption;
    int group; // index in kGroups
};

// Within a group the boxes appear in table order; box() searches this list linearly and returns
// the first match for a flag.
const BoxRow kBoxes[] = {
    {&Preferences::WelcomeAtStartup, "Show welcome message during startup.", 0},
    {&Preferences::StartupQuestions, "Startup questions (e.g drive connected ? etc..).", 0},
    {&Preferences::VisualSetupFirst, "Open Visual setup screen first after startup.", 0},
    {&Preferences::OfferBackupAfterStart, "Program ask to make backup after startup", 0},
    {&Preferences::CheckForUpdates, "Check for updates", 0},
    {&Preferences::ShowListMenu, "Show List menu.", 1},
    {&Preferences::ShowEventLog, "Show Event Log", 1},
    {&Preferences::StandardSoftware, "Standard software", 2},
    {&Preferences::TransparentSoftware, "Transparent Software ++", 2},
    {&Preferences::ScanAfterOnline, "Automatically scan for drive type after going online.", 2},
    {&Preferences::AdvancedAccess, "Edit/View advanced parameters", 3},
    {&Preferences::ConfirmDriveWrite, "Parameter change confirmation. (DRIVE)", 6},
    {&Preferences::ConfirmProgramEdit, "Parameter change confirmation. (PROGRAM)", 6},
    {&Preferences::OverviewAfterRead,
     "Open parameter overview window after reading parameters from the drive.", 6},
    {&Preferences::OverviewAfterFileLoad, "Open parameter overview after a file has been loaded.", 6},
    {&Preferences::InformationAfterLoad, "Open user information screen after a file has been loaded.", 6},
    {&Preferences::ShowScanInformation, "Show information dialog window after automatic drive scan.", 6},
    {&Preferences::SerialHeartbeat, "Serial heartbeat", 7},
    {&Preferences::IgnoreCommErrors, "Ignore parameter communication errors.", 7},
    {&Preferences::CheckLimitsOnRead, "Check parameter limits during read operation", 7},
    {&Preferences::VerifyDownload,
     "Verify parameters after writing them to the drive (read back and compare)", 7},
    {&Preferences::OperatorWarning, "Show warning when activating the digital operator", 8},
    {&Preferences::ConfirmKeypadClose,
     "Show confirmation for closing the digital operator when serial control is active", 8},
    {&Preferences::ConfirmRun, "RUN command confirmation", 8},
    {&Preferences::ConfirmStop, "STOP command confirmation", 8},
    {&Preferences::ConfirmReset, "RESET command confirmation", 8},
    {&Preferences::ConfirmDirection, "Direction (FWD/REV) command confirmation", 8},
    {&Preferences::ConfirmReference, "Reference change confirmation", 8},
};

} // namespace

ProgramSetupWindow::ProgramSetupWindow(AppContext& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("TPSetup"));
    setWindowTitle(QStringLiteral("Program setup"));

    // Both vectors are filled in kGroups order, so one kGroups index picks both a group box and
    // its layout.
    std::vector<QGroupBox*> groups;
    std::vector<QVBoxLayout*> groupLayouts;
    auto* columns = new QHBoxLayout;
    QVBoxLayout* columnLayouts[2] = {new QVBoxLayout, new QVBoxLayout};
    for (const GroupRow& g : kGroups) {
        auto* group = new QGroupBox(QString::fromLatin1(g.title), this);
        auto* layout = new QVBoxLayout(group);
        layout->setSpacing(3);
        groups.push_back(group);
        groupLayouts.push_back(layout);
        columnLayouts[g.column]->addWidget(group);
    }
    // The stretch after each column's groups keeps them packed at the top when the other column is
    // taller; both columns get the same stretch factor of 1.
    for (QVBoxLayout* c : columnLayouts) {
        c->addStretch(1);
        columns->addLayout(c, 1);
    }

    for (const BoxRow& row : kBoxes) {
        // row.group is used unchecked as an index into groups and groupLayouts, so it must name an
        // existing kGroups entry.
        auto* box = new QCheckBox(QString::fromLatin1(row.caption), groups[std::size_t(row.group)]);
        // This object name is what box(const QString&) matches on.
        box->setObjectName(Preferences::valueName(row.flag));
        groupLayouts[std::size_t(row.group)]->addWidget(box);
        m_boxes.emplace_back(row.flag, box);
    }

    // Both radio buttons have groups[4] as parent, so Qt's auto-exclusivity makes them one choice;
    // loadControls still sets both explicitly.
    m_hz50 = new QRadioButton(QStringLiteral("220V/440V (50Hz Motor)"), groups[4]);
    m_hz50->setObjectName(QStringLiteral("L24_50Hz"));
    m_hz60 = new QRadioButton(QStringLiteral("230V/460V (60Hz Motor)"), groups[4]);
    m_hz60->setObjectName(QStringLiteral("L24_60Hz"));
    groupLayouts[4]->addWidget(m_hz50);
    groupLayouts[4]->addWidget(m_hz60);

    auto* nodeRow = new QHBoxLayout;
    nodeRow->addWidget(new QLabel(QStringLiteral("Maximum Number of Nodes to Scan:"), groups[5]));
    m_nodes = new QLineEdit(groups[5]);
    m_nodes->setObjectName(QStringLiteral("NSC"));
    m_nodes->setMaximumWidth(60);
    // Digits, '-' and '.' only; the range is put right on leaving the field.
    m_nodes->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]*")), m_nodes));
    nodeRow->addWidget(m_nodes);
    nodeRow->addStretch(1);
    groupLayouts[5]->addLayout(nodeRow);

    auto* buttons = new QDialogButtonBox(this);
    auto* accept = buttons->addButton(QStringLiteral("&Accept"), QDialogButtonBox::AcceptRole);
    accept->setObjectName(QStringLiteral("AcceptButton"));
    auto* cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(accept, &QPushButton::clicked, this, &ProgramSetupWindow::acceptInput);
    connect(cancel, &QPushButton::clicked, this, &ProgramSetupWindow::cancelInput);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    // Transparent software is enabled only while Standard software is checked; toggled also fires
    // on programmatic setChecked calls.
    connect(box(&Preferences::StandardSoftware), &QCheckBox::toggled, box(&Preferences::TransparentSoftware),
            &QWidget::setEnabled);
    // clicked, unlike toggled, fires only on user action, so loading the controls never raises the
    // hint.
    connect(box(&Preferences::StartupQuestions), &QCheckBox::clicked, this,
            &ProgramSetupWindow::toggleStartupQuestions);
    // editingFinished fires on Enter or when the field loses focus.
    connect(m_nodes, &QLineEdit::editingFinished, this, &ProgramSetupWindow::checkNodeCount);

    // The preferences are read when the window is created.
    m_ctx.prefs.load(m_ctx.settings);
}

// Linear search by object name, that is by stored value name; nullptr when no box has that name.
QCheckBox* ProgramSetupWindow::box(const QString& valueName) const
{
    for (const auto& [flag, b] : m_boxes) {
        if (b->objectName() == valueName)
            return b;
    }
    return nullptr;
}

// Returns nullptr for a flag that is not in kBoxes. The callers here pass only StandardSoftware,
// TransparentSoftware and WelcomeAtStartup, which are all in the table, and they dereference the
// result directly.
QCheckBox* ProgramSetupWindow::box(bool Preferences::*flag) const
{
    for (const auto& [f, b] : m_boxes) {
        if (f == flag)
            return b;
    }
    return nullptr;
}

void ProgramSetupWindow::loadControls()
{
    SettingsStore& store = m_ctx.settings;
    // A project file may have changed the firmware choice in memory.
    for (bool Preferences::*flag : {&Preferences::StandardSoftware, &Preferences::TransparentSoftware}) {
        // Writes only when the stored value differs from the in-memory one.
        if (Preferences::readStored(store, flag) != m_ctx.prefs.*flag)
            Preferences::writeStored(store, flag, m_ctx.prefs.*flag);
    }
    // Every box, including the two just synced, shows its stored value and not the in-memory one.
    for (const auto& [flag, b] : m_boxes)
        b->setChecked(Preferences::readStored(store, flag));
    // The 60 Hz button always takes the opposite of the stored Motor50Hz flag, so exactly one of
    // the two is checked.
    const bool hz50 = Preferences::readStored(store, &Preferences::Motor50Hz);
    m_hz50->setChecked(hz50);
    m_hz60->setChecked(!hz50);
    m_nodes->setText(QString::number(Preferences::readStoredNodeCount(store)));
    // toggled fires only when the state changes, so the enabled state is set here for the case
    // where Standard software kept its previous value.
    box(&Preferences::TransparentSoftware)->setEnabled(box(&Preferences::StandardSoftware)->isChecked());
    // Snapshot that acceptInput compares against to detect a change of Standard software.
    m_standardAtShow = box(&Preferences::StandardSoftware)->isChecked();
}

void ProgramSetupWindow::showEvent(QShowEvent* event)
{
    // m_fullyShown stays false through loading and the base showEvent. The zero-delay timer sets
    // it once the event loop runs again, so the startup-questions hint reacts only after the
    // window is up.
    m_fullyShown = false;
    loadControls();
    QDialog::showEvent(event);
    QTimer::singleShot(0, this, [this] { m_fullyShown = true; });
}

void ProgramSetupWindow::toggleStartupQuestions(bool checked)
{
    // Example: with Welcome at startup checked, checking Startup questions shows the hint.
    // Unchecking it, or checking it while Welcome is off, shows nothing, and the box keeps its new
    // state either way.
    if (m_fullyShown && checked && box(&Preferences::WelcomeAtStartup)->isChecked())
        m_ctx.prompt.information(
            QStringLiteral("Uncheck the welcome screen option for the startup questions to work!"));
}

// Examples: "", "0" and "-3" become "1"; "40" becomes "31"; "12" stays. Text that does not parse
// as an integer, such as "1.5" or "-", is left as it is.
void ProgramSetupWindow::checkNodeCount()
{
    const QString text = m_nodes->text().trimmed();
    bool ok = false;
    const int n = text.toInt(&ok);
    if (text.isEmpty() || (ok && n <= 0))
        m_nodes->setText(QStringLiteral("1"));
    else if (ok && n >= 32)
        m_nodes->setText(QStringLiteral("31"));
}

void ProgramSetupWindow::acceptInput()
{
    // Clamps the field first, so the count written below lies in 1..31 whenever it parses.
    checkNodeCount();
    // Every box is written, including ones the user did not touch.
    for (const auto& [flag, b] : m_boxes)
        Preferences::writeStored(m_ctx.settings, flag, b->isChecked());
    Preferences::writeStored(m_ctx.settings, &Preferences::Motor50Hz, m_hz50->isChecked());
    bool ok = false;
    // Text that is not a whole number (for example "1.5", which the validator allows) leaves ok
    // false, so the stored node count is kept.
    const int nodes = m_nodes->text().trimmed().toInt(&ok);
    if (ok)
        Preferences::writeStoredNodeCount(m_ctx.settings, nodes);
    // Sync, then load: the in-memory prefs are rebuilt from what was just written, so they match
    // the dialog.
    m_ctx.settings.sync();
    m_ctx.prefs.load(m_ctx.settings);
    m_ctx.log.AddLogEntry(QStringLiteral("Program setup activated"));
    // Compared with the state at showing time, so checking and then unchecking again before Accept
    // counts as no change.
    if (box(&Preferences::StandardSoftware)->isChecked() != m_standardAtShow) {
        const PromptAnswer answer = m_ctx.prompt.message(
            PromptKind::Warning,
            QStringLiteral(
                "Standard software setup has been changed, to activate this function select drive model. "
                "Proceed?"),
            PromptButtons::YesNo);
        // The window accepts whatever the answer is; when startDriveSelection is empty, Yes does
        // nothing more.
        if (answer == PromptAnswer::Yes && startDriveSelection)
            startDriveSelection();
    }
    accept();
}

} // namespace kx
