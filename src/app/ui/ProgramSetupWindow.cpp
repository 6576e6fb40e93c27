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

const QString kPrg = QStringLiteral("PRG");

struct GroupRow
{
    const char* title;
    int column;
};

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
    const char* name; // value name and object name
    const char* caption;
    int group; // index in kGroups
    bool defaultValue;
};

const BoxRow kBoxes[] = {
    {"L4", "Show welcome message during startup.", 0, true},
    {"L5", "Startup questions (e.g drive connected ? etc..).", 0, false},
    {"L6", "Open Visual setup screen first after startup.", 0, false},
    {"L26", "Program ask to make backup after startup", 0, true},
    {"L50", "Check for updates", 0, true},
    {"L10", "Show List menu.", 1, false},
    {"L11", "Show Event Log", 1, false},
    {"L1", "Standard software", 2, false},
    {"L9", "Transparent Software ++", 2, true},
    {"L3", "Automatically scan for drive type after going online.", 2, false},
    {"L15", "Edit/View advanced parameters", 3, false},
    {"L2", "Parameter change confirmation. (DRIVE)", 6, false},
    {"L20", "Parameter change confirmation. (PROGRAM)", 6, false},
    {"L7", "Open parameter overview window after reading parameters from the drive.", 6, true},
    {"L13", "Open parameter overview after a file has been loaded.", 6, true},
    {"L8", "Open user information screen after a file has been loaded.", 6, true},
    {"L12", "Show information dialog window after automatic drive scan.", 6, true},
    {"L14", "Serial heartbeat", 7, true},
    {"L22", "Ignore parameter communication errors.", 7, false},
    {"L27", "Check parameter limits during read operation", 7, false},
    {"VerifyDownload", "Verify parameters after writing them to the drive (read back and compare)", 7, false},
    {"L28", "Show warning when activating the digital operator", 8, true},
    {"L21", "Show confirmation for closing the digital operator when serial control is active", 8, true},
    {"L16", "RUN command confirmation", 8, false},
    {"L17", "STOP command confirmation", 8, false},
    {"L18", "RESET command confirmation", 8, false},
    {"L23", "Direction (FWD/REV) command confirmation", 8, false},
    {"L19", "Reference change confirmation", 8, false},
};

} // namespace

ProgramSetupWindow::ProgramSetupWindow(AppContext& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("TPSetup"));
    setWindowTitle(QStringLiteral("Program setup"));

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
    for (QVBoxLayout* c : columnLayouts) {
        c->addStretch(1);
        columns->addLayout(c, 1);
    }

    for (const BoxRow& row : kBoxes) {
        auto* box = new QCheckBox(QString::fromLatin1(row.caption), groups[std::size_t(row.group)]);
        box->setObjectName(QLatin1String(row.name));
        groupLayouts[std::size_t(row.group)]->addWidget(box);
        m_boxes.emplace_back(QLatin1String(row.name), box);
    }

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

    connect(box(QStringLiteral("L1")), &QCheckBox::toggled, box(QStringLiteral("L9")), &QWidget::setEnabled);
    connect(box(QStringLiteral("L5")), &QCheckBox::clicked, this, &ProgramSetupWindow::toggleStartupQuestions);
    connect(m_nodes, &QLineEdit::editingFinished, this, &ProgramSetupWindow::checkNodeCount);

    // The preferences are read when the window is created.
    m_ctx.prefs.load(m_ctx.settings);
}

QCheckBox* ProgramSetupWindow::box(const QString& valueName) const
{
    for (const auto& [name, b] : m_boxes) {
        if (name == valueName)
            return b;
    }
    return nullptr;
}

void ProgramSetupWindow::loadControls()
{
    const QString key = SettingsStore::setupKey();
    // A project file may have changed the firmware choice in memory.
    if (m_ctx.settings.readBool(key, kPrg, QStringLiteral("L1"), false) != m_ctx.prefs.L1)
        m_ctx.settings.writeBool(key, kPrg, QStringLiteral("L1"), m_ctx.prefs.L1);
    if (m_ctx.settings.readBool(key, kPrg, QStringLiteral("L9"), true) != m_ctx.prefs.L9)
        m_ctx.settings.writeBool(key, kPrg, QStringLiteral("L9"), m_ctx.prefs.L9);

    for (const BoxRow& row : kBoxes)
        box(QLatin1String(row.name))
            ->setChecked(m_ctx.settings.readBool(key, kPrg, QLatin1String(row.name), row.defaultValue));
    const bool hz50 = m_ctx.settings.readBool(key, kPrg, QStringLiteral("L24"), false);
    m_hz50->setChecked(hz50);
    m_hz60->setChecked(!hz50);
    m_nodes->setText(QString::number(
        Preferences::clampNodeCount(m_ctx.settings.readInt(key, kPrg, QStringLiteral("NSC"), 16))));
    box(QStringLiteral("L9"))->setEnabled(box(QStringLiteral("L1"))->isChecked());
    m_standardAtShow = box(QStringLiteral("L1"))->isChecked();
}

void ProgramSetupWindow::showEvent(QShowEvent* event)
{
    m_fullyShown = false;
    loadControls();
    QDialog::showEvent(event);
    QTimer::singleShot(0, this, [this] { m_fullyShown = true; });
}

void ProgramSetupWindow::toggleStartupQuestions(bool checked)
{
    if (m_fullyShown && checked && box(QStringLiteral("L4"))->isChecked())
        m_ctx.prompt.information(
            QStringLiteral("Uncheck the welcome screen option for the startup questions to work!"));
}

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
    checkNodeCount();
    const QString key = SettingsStore::setupKey();
    for (const auto& [name, b] : m_boxes)
        m_ctx.settings.writeBool(key, kPrg, name, b->isChecked());
    m_ctx.settings.writeBool(key, kPrg, QStringLiteral("L24"), m_hz50->isChecked());
    bool ok = false;
    const int nodes = m_nodes->text().trimmed().toInt(&ok);
    if (ok)
        m_ctx.settings.writeInt(key, kPrg, QStringLiteral("NSC"), nodes);
    m_ctx.settings.sync();
    m_ctx.prefs.load(m_ctx.settings);
    m_ctx.log.AddLogEntry(QStringLiteral("Program setup activated"));
    if (box(QStringLiteral("L1"))->isChecked() != m_standardAtShow) {
        const PromptAnswer answer = m_ctx.prompt.message(
            PromptKind::Warning,
            QStringLiteral(
                "Standard software setup has been changed, to activate this function select drive model. "
                "Proceed?"),
            PromptButtons::YesNo);
        if (answer == PromptAnswer::Yes && startDriveSelection)
            startDriveSelection();
    }
    accept();
}

} // namespace kx
