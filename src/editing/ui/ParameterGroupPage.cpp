/*
 * Builds and runs a modal editing page for one parameter group. The rows come from the group's
 * layout; BindGroupPage then tags each value field and transmit button with its record's list
 * number and fills in labels, units and ranges; then exec shows the page. Each non-spontaneous
 * show loads program memory into the fields. Ok stores the fields back, while Cancel, Esc and the
 * close box leave memory as it was. A transmit stores the page into memory only for the write,
 * between a snapshot and a restore, and m_sending blocks nested transmits, closing and Esc until
 * it ends.
 */
#include "editing/ui/ParameterGroupPage.h"

#include "editing/ui/SectionTabs.h"
#include "editing/ui/ValueFieldKeys.h"
#include "widgets/ScreenFit.h"

#include "editing/GroupPageLayout.h"
#include "editing/GroupPageRules.h"
#include "model/FatalError.h"
#include "model/ProgramMemory.h"
#include "model/ValueConventions.h"
#include "services/PromptService.h"
#include "transfer/GroupTransmitter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kx {

namespace {

// Dynamic property holding a record's ListNo. tagOf gives 0 for a null or untagged object, and
// recordOf passes that to byListNo.
const char* const kTag = "tag";
const char* const kInactive = "inactive"; // the field stands for a parameter that does not exist
constexpr int kScrollAbove = 10;          // rows; longer tabs scroll instead of growing the window
constexpr int kTallestSheet = 500;        // px of rows a sheet shows at most before it scrolls
constexpr int kLabelWidth = 330;          // px, room for the longest parameter label

int tagOf(const QObject* o)
{
    return o ? o->property(kTag).toInt() : 0;
}

QString groupName(char group)
{
    return QStringLiteral("%1n").arg(QChar::fromLatin1(group));
}

// The option widest in pixels is inserted alone and its size hint kept as the minimum width. The
// list is then cleared with signals blocked, so no index change reaches the page.
void fitListToOptions(QComboBox* list, const QStringList& options)
{
    // Sized before the page is first laid out; filled only when shown, a list would otherwise
    // squeeze its label or be cut.
    QString longest;
    for (const QString& option : options)
        if (list->fontMetrics().horizontalAdvance(option) > list->fontMetrics().horizontalAdvance(longest))
            longest = option;
    const QSignalBlocker quiet(list);
    list->addItem(longest);
    list->setMinimumWidth(list->sizeHint().width());
    list->clear();
}

} // namespace

ParameterGroupPage::ParameterGroupPage(char group, GroupPageContext context, QWidget* parent)
    : QDialog(parent), m_group(group), m_context(std::move(context))
{
    const GroupPageLayout* layout = groupPageLayout(group);
    setObjectName(QStringLiteral("TGroup%1").arg(groupName(group)));
    if (!layout)
        fatalError(QStringLiteral("TAG NUMBER GROUP %1 FIELD NOT FOUND!").arg(groupName(group)));
    buildPage(*layout);
}

ParameterGroupPage::~ParameterGroupPage() = default;

void ParameterGroupPage::buildPage(const GroupPageLayout& layout)
{
    setWindowTitle(layout.caption);
    auto* outer = new QVBoxLayout(this);
    // Every section caption in sight at once (the Cn page has 20); a page of one section keeps
    // its caption on top and its width for the rows.
    if (layout.tabs.size() > 1)
        m_tabs = new SectionTabs(this);
    else
        m_tabs = new QTabWidget(this);
    m_tabs->setAccessibleName(QStringLiteral("Parameter sheets"));
    m_tabs->setObjectName(QStringLiteral("ParameterTabs"));
    // A sheet wider or taller than the screen (Sn's Auto-Run Mode) scrolls inside a window that fits.
    outer->addWidget(new FittingScrollArea(m_tabs, this));
    fitToScreen(this);
    for (int i = 0; i < int(layout.tabs.size()); ++i)
        m_tabs->addTab(buildTab(layout, i), layout.tabs[std::size_t(i)].title);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // autoDefault is off so Enter pressed in a value field does not trigger one of these buttons.
    auto makeButton = [this, buttons](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_transmit = makeButton("Transmit", QStringLiteral("&Transmit Group"),
                            QStringLiteral("Transmit parameter group to the drive"));
    m_cancel = makeButton("ESCCANCEL", QStringLiteral("&Cancel"), QStringLiteral("Discard changes"));
    m_ok = makeButton("F3OK", QStringLiteral("&Ok"), QStringLiteral("Accept changes"));
    outer->addLayout(buttons);
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("TransmitStatus"));
    m_status->setSizeGripEnabled(false);
    outer->addWidget(m_status);

    connect(m_transmit, &QPushButton::clicked, this, &ParameterGroupPage::transmitGroup);
    connect(m_cancel, &QPushButton::clicked, this, &ParameterGroupPage::discardChanges);
    connect(m_ok, &QPushButton::clicked, this, &ParameterGroupPage::acceptChanges);
    // Esc behaves like Cancel: QDialog turns it into reject().
    connect(this, &QDialog::rejected, this, [this] { paintHighlight(false); });
}

QWidget* ParameterGroupPage::buildTab(const GroupPageLayout& layout, int tabIndex)
{
    const GroupTab& tab = layout.tabs[std::size_t(tabIndex)];
    auto* sheet = new QWidget;
    auto* sheetLayout = new QVBoxLayout(sheet);

    auto* rows = new QWidget;
    auto* grid = new QGridLayout(rows);
    grid->setColumnMinimumWidth(0, kLabelWidth);
    grid->setColumnStretch(4, 1);
    grid->setHorizontalSpacing(8);
    int row = 0;
    for (const GroupTab::Run& run : tab.runs) {
        // The row counter runs across all runs of the tab, so runs stack in one grid. controlStem
        // names are what BindGroupPage and findChild look up later.
        for (int number = run.first; number <= run.last; ++number, ++row) {
            const QString stem = controlStem(layout.group, number);
            auto* label = new QLabel(rows);
            label->setObjectName(stem + QStringLiteral("Label"));
            QWidget* value = nullptr;
            // List runs get combo boxes; all other runs get right-aligned line edits of at most 10
            // characters.
            if (run.list) {
                auto* combo = new QComboBox(rows);
                combo->setEditable(false);
                // As wide as the longest option; at most 8 rows drop down (the style's own popup
                // would show them all).
                combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
                combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
                // The drop-down's list is made before the style sheet applies and would keep the
                // style's hidden scroll arrows: a scroll bar tells that options lie below the 8th.
                combo->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
                value = combo;
            } else {
                auto* edit = new QLineEdit(rows);
                edit->setFixedWidth(100);
                edit->setAlignment(Qt::AlignRight);
                edit->setMaxLength(10);
                value = edit;
            }
            value->setObjectName(stem);
            // The page's eventFilter passes these fields' events to filterValueFieldEvent, which
            // calls CheckRange and moves the focus on.
            value->installEventFilter(this);
            label->setBuddy(value);
            auto* unit = new QLabel(rows);
            unit->setObjectName(stem + QStringLiteral("Ext"));
            unit->setMinimumWidth(50);
            auto* transmit = new QToolButton(rows);
            transmit->setObjectName(stem + QStringLiteral("TR"));
            transmit->setToolTip(QStringLiteral("Transmit single parameter"));
            transmit->setAccessibleName(QStringLiteral("Transmit %1-%2")
                                            .arg(groupName(layout.group))
                                            .arg(number, 2, 10, QLatin1Char('0')));
            transmit->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
            transmit->setAutoRaise(true);
            transmit->setFocusPolicy(Qt::NoFocus); // Tab walks the values like a form
            // The button itself is captured so transmitRow can find its record through the tag
            // BindGroupPage sets later.
            connect(transmit, &QToolButton::clicked, this, [this, transmit] { transmitRow(transmit); });

            grid->addWidget(label, row, 0);
            grid->addWidget(value, row, 1, Qt::AlignLeft);
            grid->addWidget(unit, row, 2);
            grid->addWidget(transmit, row, 3);
            // Fields from every tab go here in build order, and set_fields walks this list.
            m_valueControls.append(value);
        }
    }
    // A tab of 11 or more rows scrolls; one of 10 stays plain. The minimum height is capped at
    // kTallestSheet.
    if (row > kScrollAbove) {
        // The area asks for every row, so the window grows as tall as the screen allows; below
        // that the rows scroll (the rows take the focus and scroll into view).
        auto* scroll = new FittingScrollArea(rows, sheet);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // As many rows as a 1024x768 screen leaves room for at the least.
        scroll->setMinimumHeight(qMin(rows->sizeHint().height(), kTallestSheet));
        // Horizontal scrolling is off, so the width includes the vertical bar to keep it from
        // covering the columns.
        scroll->setMinimumWidth(rows->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
        sheetLayout->addWidget(scroll);
    } else {
        sheetLayout->addWidget(rows);
    }

    // Only the first tab of group C gets the V/f notes; applyVfPatternRule shows or hides them.
    if (layout.group == 'C' && tabIndex == 0) {
        m_note01 = new QLabel(QStringLiteral("Note:"), sheet);
        m_note01->setObjectName(QStringLiteral("Note01"));
        m_note02 = new QLabel(
            QStringLiteral("V/F Pattern can only be changed when Sn-02 is set to \"15 -  Custom Pattern\""),
            sheet);
        m_note02->setObjectName(QStringLiteral("Note02"));
        QFont bold = m_note01->font();
        bold.setBold(true);
        m_note01->setFont(bold);
        sheetLayout->addWidget(m_note01);
        sheetLayout->addWidget(m_note02);
    }
    for (const QString& note : tab.notes) {
        auto* label = new QLabel(note, sheet);
        label->setWordWrap(true);
        sheetLayout->addWidget(label);
    }
    sheetLayout->addStretch();

    auto* tools = new QHBoxLayout;
    tools->addStretch();
    auto* print = new QToolButton(sheet);
    // Object names count tabs from 1.
    print->setObjectName(QStringLiteral("PrintButton%1").arg(tabIndex + 1));
    print->setToolTip(QStringLiteral("Print page contents"));
    print->setText(QStringLiteral("Print"));
    auto* help = new QToolButton(sheet);
    help->setObjectName(QStringLiteral("HelpButton%1").arg(tabIndex + 1));
    help->setToolTip(QStringLiteral("View program help"));
    help->setText(QStringLiteral("Help"));
    connect(print, &QToolButton::clicked, this, &ParameterGroupPage::printPage);
    connect(help, &QToolButton::clicked, this, &ParameterGroupPage::showHelp);
    tools->addWidget(print);
    tools->addWidget(help);
    sheetLayout->addLayout(tools);
    return sheet;
}

// Picks the tab whose runs contain the number; if several do, the last one wins. m_highlight is
// kept for paintHighlight.
void ParameterGroupPage::setHighlight(int number)
{
    m_highlight = number;
    const GroupPageLayout* layout = groupPageLayout(m_group);
    for (int i = 0; layout && i < int(layout->tabs.size()); ++i) {
        for (const GroupTab::Run& run : layout->tabs[std::size_t(i)].runs) {
            if (number >= run.first && number <= run.last)
                m_tabs->setCurrentIndex(i);
        }
    }
}

ParameterRecord* ParameterGroupPage::recordOf(QObject* control) const
{
    return m_context.memory.table.byListNo(tagOf(control));
}

void ParameterGroupPage::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising. Only a
    // show from code reloads the fields, so a re-exposed page keeps the user's edits.
    if (!event->spontaneous())
        prepareToShow();
}

void ParameterGroupPage::prepareToShow()
{
    // Relies on the layout the constructor required.
    setWindowTitle(groupPageLayout(m_group)->caption);
    // Group transmit needs the transmitter online. Row buttons only need a transmitter, since
    // transmitRow offers to go online.
    m_transmit->setEnabled(m_context.transmitter && m_context.transmitter->isOnline());
    for (QToolButton* b : findChildren<QToolButton*>()) {
        if (b->objectName().endsWith(QLatin1String("TR")))
            b->setEnabled(m_context.transmitter != nullptr);
    }
    raise();
    // Before startup has finished, the fields keep their current contents.
    if (m_context.startupFinished)
        set_fields(LoadFields);
    // Runs after loading, because loading enables fields only by their editability.
    if (m_group == 'C')
        applyVfPatternRule();
    paintHighlight(true);
}

void ParameterGroupPage::paintHighlight(bool on)
{
    // -1 means no highlight and nothing to paint.
    if (m_highlight < 0)
        return;
    if (auto* label = findChild<QLabel*>(controlStem(m_group, m_highlight) + QStringLiteral("Label")))
        label->setStyleSheet(on ? QStringLiteral("color: red;") : QString());
}

void ParameterGroupPage::set_fields(int mode)
{
    // LoadFields copies program memory into the fields; StoreFields copies the fields back into
    // memory.
    for (QWidget* control : std::as_const(m_valueControls)) {
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            initEditField(edit, mode);
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            initComboField(combo, mode);
    }
}

void ParameterGroupPage::initEditField(QLineEdit* field, int mode)
{
    ParameterRecord* r = recordOf(field);
    if (!r)
        fatalError(QStringLiteral("LIST TAG NUMBER = 0"));
    ProgramMemory& memory = m_context.memory;
    const bool editable = GroupPageRules::editable(*r, m_context.advancedEditing);
    if (mode == LoadFields) {
        // Marked apart from the text: a "-" typed into an active field is no number, not a
        // parameter that does not exist.
        const bool inactive = !memory.isActive(*r) || r->MonitorOnly;
        field->setProperty(kInactive, inactive);
        if (inactive) {
            field->setEnabled(false);
            field->setText(QStringLiteral("-"));
            return;
        }
        // An active field shows its value at the record's scale and is enabled only when
        // GroupPageRules allows editing.
        showFieldValue(field, memory.value(*r), r->Scale);
        field->setEnabled(editable);
        return;
    }
    field->setEnabled(editable);
    // Inactive and monitor-only records are never written back.
    if (!memory.isActive(*r) || r->MonitorOnly)
        return;
    // Text that is no number leaves the value as it was.
    const std::optional<float> v = GroupPageRules::parseField(field->text());
    // Only a changed value is stored and noted, so retyping the same number leaves pageChanged
    // false.
    if (v && *v != memory.value(*r)) {
        memory.setValue(*r, *v);
        noteStored();
    }
}

void ParameterGroupPage::initComboField(QComboBox* list, int mode)
{
    ParameterRecord* r = recordOf(list);
    if (!r)
        fatalError(QStringLiteral("TAG NUMBER = 0"));
    const QString tag = QString::number(r->ListNo);
    if (!r->isList())
        fatalError(QStringLiteral("Parameter not of List Type! = NO : ") + tag +
                   QStringLiteral(" TAG NO : ") + tag);
    ProgramMemory& memory = m_context.memory;
    const int method = memory.selection.ControlMethod;
    const bool editable = GroupPageRules::editable(*r, m_context.advancedEditing);
    // Up to 8 rows drop down: 5 options show 5, 12 show 8 with a scroll bar, and an empty list
    // still shows 1.
    auto setRows = [list] { list->setMaxVisibleItems(list->count() < 9 ? qMax(1, list->count()) : 8); };

    if (mode == LoadFields) {
        // Rebuilt on every load, because the allowed options depend on the current control method.
        list->clear();
        if (!memory.isActive(*r)) {
            list->setEnabled(false);
            list->addItem(QStringLiteral("-"));
            list->setCurrentIndex(0);
            setRows();
            return;
        }
        list->setEnabled(true);
        for (int i = 0; i < r->OptionCount(); ++i) {
            // Each item's data is the option number parsed from its text, which findData and
            // storing use.
            if (r->OptionModes[std::size_t(i)][std::size_t(method)])
                list->addItem(r->OptionTexts.at(i), optionNumber(r->OptionTexts.at(i)));
        }
        if (list->count() == 0)
            fatalError(QStringLiteral("No item in list, set enable to false! = NO : ") + tag);
        const int wanted = int(std::nearbyint(double(memory.value(*r))));
        if (findOption(*r, memory.value(*r)) < 0)
            m_context.prompt.warning(QStringLiteral("PARAMETER SETTING DISABLED : ") +
                                     GroupPageRules::shortCode(*r));
        // The warning does not stop the load. If no item carries the rounded value, the list falls
        // back to its first entry.
        const int index = list->findData(wanted);
        list->setCurrentIndex(index >= 0 ? index : 0);
        list->setEnabled(editable);
        setRows();
        return;
    }
    list->setEnabled(editable);
    // The stored value is the selected item's option number, compared as a float with memory.
    if (memory.isActive(*r) && list->currentIndex() >= 0) {
        const QVariant data = list->currentData();
        if (data.isValid() && data.toFloat() != memory.value(*r)) {
            memory.setValue(*r, data.toFloat());
            noteStored();
        }
    }
    setRows();
}

void ParameterGroupPage::noteStored()
{
    // A transmit stores the page only for the length of the write and restores program memory after.
    if (m_transmitting)
        return;
    m_pageChanged = true;
    if (m_context.markMemoryModified)
        m_context.markMemoryModified();
}

void ParameterGroupPage::CheckRange(QLineEdit* field)
{
    ParameterRecord* r = recordOf(field);
    // Disabled fields and the "-" of inactive ones never reach applyRangeCheck.
    if (!r || !field->isEnabled() || field->property(kInactive).toBool())
        return;
    applyRangeCheck(field, *r);
}

void ParameterGroupPage::commitFocusedField()
{
    // Commands reached by keyboard short-cut leave the focus in the field: check it as leaving would.
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        // Only this page's value fields are checked.
        if (m_valueControls.contains(edit))
            CheckRange(edit);
    }
}

bool ParameterGroupPage::eventFilter(QObject* watched, QEvent* event)
{
    // The event counts as handled when filterValueFieldEvent takes it; otherwise QDialog's filter
    // gets it.
    return filterValueFieldEvent(
               watched, event, [this](QLineEdit* edit) { CheckRange(edit); }, [this] { focusNextChild(); }) ||
           QDialog::eventFilter(watched, event);
}

void ParameterGroupPage::applyVfPatternRule()
{
    if (m_group != 'C')
        return;
    const std::optional<bool> locked = GroupPageRules::vfPatternLocked(m_context.memory);
    // When the rule gives no answer, the fields stay as loaded.
    if (!locked)
        return;
    // Cn rows 2 to 8 are usable only when unlocked and active. Their transmit buttons also need a
    // transmitter.
    for (int number = 2; number <= 8; ++number) {
        auto* field = findChild<QLineEdit*>(controlStem('C', number));
        const bool usable = !*locked && field && !field->property(kInactive).toBool();
        if (field)
            field->setEnabled(usable);
        // A locked row sends nothing either.
        if (auto* button = findChild<QToolButton*>(controlStem('C', number) + QStringLiteral("TR")))
            button->setEnabled(usable && m_context.transmitter);
    }
    if (m_note01)
        m_note01->setVisible(*locked);
    if (m_note02)
        m_note02->setVisible(*locked);
}

void ParameterGroupPage::acceptChanges()
{
    commitFocusedField();
    // Declining leaves the page open and memory unchanged.
    if (m_context.confirmProgramChanges &&
        m_context.prompt.message(PromptKind::Warning,
                                 QStringLiteral("Settings will now be changed in program memory!, Continue?"),
                                 PromptButtons::YesCancel) != PromptAnswer::Yes)
        return;
    // Stored before accept, so pageChanged is settled when openGroupPage reads it.
    set_fields(StoreFields);
    paintHighlight(false);
    accept();
}

void ParameterGroupPage::discardChanges()
{
    reject();
}

void ParameterGroupPage::closeEvent(QCloseEvent* event)
{
    // Program memory holds the page's values while a transmit runs: the page stays until it ends.
    if (m_sending) {
        event->ignore();
        return;
    }
    // The close box behaves like Cancel.
    paintHighlight(false);
    QDialog::closeEvent(event);
}

void ParameterGroupPage::reject()
{
    // Returning keeps the dialog open until the transmit finishes.
    if (m_sending)
        return; // Esc during a transmit
    QDialog::reject();
}

void ParameterGroupPage::setButtonsEnabled(bool enabled)
{
    m_transmit->setEnabled(enabled);
    m_cancel->setEnabled(enabled);
    m_ok->setEnabled(enabled);
}

// Firmware of Cn-02 to Cn-08: every bit is set when the drive reports the extended set, and none
// when it does not or cannot say. It runs before and after WriteGroups.
void ParameterGroupPage::updateCnExtendedSet()
{
    const std::optional<bool> extended = m_context.transmitter->IsCnExtendedSet();
    FirmwareSet set;
    if (extended.value_or(false))
        set.set();
    for (int number = 2; number <= 8; ++number) {
        for (ParameterRecord* r : m_context.memory.table.findByCode('C', number))
            r->Firmware = set;
    }
}

// Order matters: commit the focused field, mark the transfer busy, snapshot memory, store the
// fields, check, write, then restore memory and clear busy. After the restore, memory again holds
// only accepted values, while the fields keep the user's edits.
void ParameterGroupPage::transmit(QToolButton* pressed, const std::function<bool(bool, bool)>& write,
                                  const QString& doneText)
{
    // The waits of a transmit take clicks: another row's transmit must not start inside this one
    // (its snapshot and restore would leave the page's unconfirmed values in program memory).
    if (m_sending)
        return;
    m_sending = true;
    m_status->clearMessage();
    GroupTransmitter* t = m_context.transmitter;
    ProgramMemory& memory = m_context.memory;
    commitFocusedField();
    // Program memory holds the page's values only for the length of the write.
    t->setTransferBusy(true);
    memory.SnapshotValues();
    m_transmitting = true;
    set_fields(StoreFields);
    m_transmitting = false;
    if (!pressed)
        applyVfPatternRule();
    t->clearTransferAbort();
    setButtonsEnabled(false);
    if (pressed)
        pressed->setEnabled(false);
    bool skipClass = false;
    bool skipRating = false;
    // A row and a group are checked differently. Both checks fill the skip flags that the write
    // receives.
    const bool checked = pressed ? t->CheckBeforeSingleTransmit(skipClass, skipRating)
                                 : t->CheckBeforeTransmit(true, skipClass, skipRating);
    // A failed check skips the write entirely.
    const bool sent = checked && write(skipClass, skipRating);
    t->HideTransferWindow();
    // Failures have told the user already; a success is told here, where the user looks.
    if (sent)
        m_status->showMessage(doneText);
    setButtonsEnabled(true);
    if (pressed)
        pressed->setEnabled(true);
    memory.RestoreValues();
    t->setTransferBusy(false);
    m_sending = false;
}

void ParameterGroupPage::transmitGroup()
{
    GroupTransmitter* t = m_context.transmitter;
    if (!t || m_sending)
        return;
    const auto writeGroup = [this, t](bool skipClass, bool skipRating) {
        if (m_group == 'C')
            updateCnExtendedSet();
        const bool sent = t->WriteGroups(QString(QChar::fromLatin1(m_group)), QStringLiteral("n"),
                                         m_context.memory.selection.ControlMethod, skipClass, skipRating);
        if (m_group == 'C')
            updateCnExtendedSet();
        return sent;
    };
    transmit(nullptr, writeGroup,
             QStringLiteral("Parameter group %1 transmitted to the drive").arg(groupName(m_group)));
}

void ParameterGroupPage::transmitRow(QToolButton* button)
{
    GroupTransmitter* t = m_context.transmitter;
    ParameterRecord* r = recordOf(button);
    if (!t || !r || m_sending)
        return;
    PromptService& prompt = m_context.prompt;
    if (r->MonitorOnly) {
        prompt.information(
            QStringLiteral("This is a monitor parameter and can not be changed.\nUse the online "
                           "monitoring function in this program to view this parameter."));
        applyVfPatternRule();
        return;
    }
    if (!GroupPageRules::editable(*r, m_context.advancedEditing)) {
        prompt.information(
            QStringLiteral("You currently do not have permission to edit/transmit parameter in the "
                           "advanced parameter group.\nCheck the \"Edit/View advanced parameters\" "
                           "checkbox to enable this feature."));
        applyVfPatternRule();
        return;
    }
    if (!t->isOnline()) {
        // After the communication setup the transmit goes ahead without asking isOnline again.
        if (prompt.message(PromptKind::Confirmation,
                           QStringLiteral("You are currently OFFLINE!, would you like to go ONLINE?"),
                           PromptButtons::YesNo) != PromptAnswer::Yes)
            return;
        t->showCommunicationSetup();
    }
    const auto writeOne = [this, t, r](bool, bool) {
        return t->WriteOneParameter(r->ListNo, m_context.memory.selection.ControlMethod);
    };
    transmit(button, writeOne,
             QStringLiteral("%1 %2 transmitted to the drive")
                 .arg(m_context.memory.table.ParameterCode(r->ListNo), r->Title));
    // transmit re-enables the pressed button, so a locked V/f row has to be disabled again.
    applyVfPatternRule();
}

void ParameterGroupPage::printPage()
{
    // grab runs only if the print hook calls it. With no hook nothing happens; a false answer
    // brings a warning.
    if (m_context.printWindowImage && !m_context.printWindowImage([this] { return grab(); }))
        m_context.prompt.warning(QStringLiteral("The selected printer is currently unavailable."));
}

void ParameterGroupPage::showHelp()
{
    if (m_context.openHelp)
        m_context.openHelp(QStringLiteral("Drive_Parameters"));
}

void BindGroupPage(char group, QWidget& page, ProgramMemory& memory,
                   const std::function<void()>& resolvePlaceholders)
{
    ParameterTable& table = memory.table;
    const QString name = groupName(group);
    auto missing = [&](const char* kind) {
        fatalError(QStringLiteral("TAG NUMBER GROUP %1 %2 NOT FOUND!").arg(name, QLatin1String(kind)));
    };
    // Every record of the group must have a field, a transmit button, a label and a unit label on
    // the page; any one missing is fatal.
    for (int i = 0; i < table.count(); ++i) {
        ParameterRecord& r = table.at(i);
        if (r.Group != group)
            continue;
        const QString stem = controlStem(group, r.Number);
        QWidget* field = page.findChild<QWidget*>(stem);
        if (!qobject_cast<QLineEdit*>(field) && !qobject_cast<QComboBox*>(field))
            missing("FIELD");
        auto* transmit = page.findChild<QToolButton*>(stem + QStringLiteral("TR"));
        if (!transmit)
            missing("TR-Button");
        auto* label = page.findChild<QLabel*>(stem + QStringLiteral("Label"));
        if (!label)
            missing("TITLE");
        auto* unit = page.findChild<QLabel*>(stem + QStringLiteral("Ext"));
        if (!unit)
            missing("UNIT");
        field->setProperty(kTag, int(r.ListNo));
        transmit->setProperty(kTag, int(r.ListNo));
        // The label is cut to 56 characters; the full title stays in its tool tip.
        label->setText((table.ParameterCode(r.ListNo) + QLatin1Char(' ') + r.Title).left(56));
        label->setToolTip(r.Title);
        unit->setText(r.Unit);
        field->setToolTip(
            QStringLiteral("%1 to %2").arg(numberText(r.Min, r.Scale), numberText(r.Max, r.Scale)));
        if (auto* list = qobject_cast<QComboBox*>(field))
            fitListToOptions(list, r.OptionTexts);
    }
    // Runs after every control is tagged and filled.
    if (resolvePlaceholders)
        resolvePlaceholders();
}

bool openGroupPage(char group, const GroupPageContext& context, QWidget* parent, int highlightNumber)
{
    ParameterGroupPage page(group, context, parent);
    // Set before exec, so the highlighted row's tab is current when the page first shows.
    if (highlightNumber >= 0)
        page.setHighlight(highlightNumber);
    // Binding must come before exec, because the show-time load finds records through the tags set
    // here.
    BindGroupPage(group, page, context.memory, context.resolvePlaceholders);
    page.exec();
    return page.pageChanged();
}

} // namespace kx
