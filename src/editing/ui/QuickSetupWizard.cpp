/*
 * A six-tab dialog that walks the user through a drive's quick setup and writes the result into
 * the program memory held by its context. The constructor builds every page. For each parameter
 * code, addFieldRow creates a label, an edit or list control and a unit label, and records the
 * control in m_fields. setFields later walks m_fields by QuickSetup::fieldCodes(), loading values
 * when the dialog is shown and storing them on transfer. Each field control has this dialog as its
 * event filter, so range checks run as the user leaves a field, and commitFocusedField repeats the
 * check before a page change or transfer. The GO buttons of the last page share transfer(): an
 * optional confirmation, the store, a follow-up action, then an exit question.
 */
#include "editing/ui/QuickSetupWizard.h"
#include "editing/ui/ValueFieldKeys.h"

#include "editing/GroupPageRules.h"
#include "model/FatalError.h"
#include "model/ProgramMemory.h"
#include "model/ValueConventions.h"
#include "services/PromptService.h"
#include "widgets/DialogParts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace kx {

namespace {

// Field labels, code and title together, are cut to this many characters.
constexpr int kMaxLabel = 56;

// "Cn-01" -> "Cn_01", the stem of a field's control names.
QString controlStem(const QString& code)
{
    QString stem = code;
    stem.replace(QLatin1Char('-'), QLatin1Char('_'));
    return stem;
}

QLabel* paragraph(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

QuickSetupWizard::QuickSetupWizard(QuickSetupContext context, QWidget* parent)
    : QDialog(parent), m_context(std::move(context))
{
    auto* layout = setUpDialog(*this, QStringLiteral("TQuickSetup"), QStringLiteral("Quick Setup "));
    // Each tab is one step; nextStep and backStep move the current index.
    m_pages = new QTabWidget(this);
    m_pages->setAccessibleName(QStringLiteral("Setup steps"));
    m_pages->setObjectName(QStringLiteral("WizardPages"));
    layout->addWidget(m_pages, 1);

    // The call order fixes the tab order, and with it the names Step1 to Step6, since addPage
    // numbers a page from the current tab count.
    buildApplicationPage();
    buildControlPage();
    buildLimitsPage();
    buildInputsPage();
    buildPresetsPage();
    buildConfirmationPage();

    // The bar is a member widget so printPage can hide it while taking the picture.
    m_buttonBar = new QWidget(this);
    m_buttonBar->setObjectName(QStringLiteral("ButtonBar"));
    auto* bar = new QHBoxLayout(m_buttonBar);
    bar->setContentsMargins(0, 0, 0, 0);
    auto addButton = [this, bar](const char* name, const char* text, const char* hint,
                                 void (QuickSetupWizard::*slot)()) {
        auto* b = new QPushButton(QString::fromLatin1(text), m_buttonBar);
        b->setObjectName(QLatin1String(name));
        if (hint)
            b->setToolTip(QString::fromLatin1(hint));
        // With auto-default off, Enter in a field does not fire one of these buttons.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    addButton("PrintButton", "&Print Page", "Print page contents", &QuickSetupWizard::printPage);
    addButton("Help", "&Help", nullptr, &QuickSetupWizard::showHelp);
    bar->addStretch();
    m_back = addButton("BackStepButton", "&Back Step", nullptr, &QuickSetupWizard::backStep);
    m_next = addButton("NextStepButton", "&Next Step", nullptr, &QuickSetupWizard::nextStep);
    // Close rejects straight away and stores nothing.
    addButton("F3OK", "&Close", "Close window", &QuickSetupWizard::reject);
    layout->addWidget(m_buttonBar);

    // On a showing, setCurrentIndex(0) emits nothing when the first tab is already current, so
    // showEvent calls pageShown(0) itself as well.
    connect(m_pages, &QTabWidget::currentChanged, this, &QuickSetupWizard::pageShown);
    resize(760, 560);
}

QuickSetupWizard::~QuickSetupWizard() = default;

// Page layout, top to bottom: a bold heading 1.5 times the normal size, the grid handed back
// through the reference for the caller's rows, then a stretch that keeps the content at the top.
QWidget* QuickSetupWizard::addPage(const QString& tab, const QString& title, QGridLayout*& grid)
{
    auto* page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("Step%1").arg(m_pages->count() + 1));
    auto* layout = new QVBoxLayout(page);
    auto* heading = new QLabel(title, page);
    heading->setObjectName(page->objectName() + QStringLiteral("Title"));
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    heading->setFont(big);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    grid = new QGridLayout;
    layout->addLayout(grid);
    layout->addStretch(1);
    m_pages->addTab(page, tab);
    return page;
}

QWidget* QuickSetupWizard::addFieldRow(QWidget* parent, QGridLayout* grid, int row, int column,
                                       const QString& code)
{
    // The lookup is by code, for example "Cn-18".
    const ParameterRecord* r = m_context.memory.table.findCode(code);
    // The first two characters, such as "Cn" from "Cn-18", serve only the error text.
    const QString group = code.left(2);
    if (!r)
        fatalError(QStringLiteral("TAG NUMBER GROUP ") + group + QStringLiteral(" FIELD NOT FOUND!"));
    const QString stem = controlStem(code);
    auto* label = new QLabel(parent);
    label->setObjectName(stem + QStringLiteral("Label"));
    // The label is the table's code for the record followed by its title. Sn-02 alone shows the
    // fixed title "V/F Curve".
    QString text = m_context.memory.table.ParameterCode(r->ListNo) + QLatin1Char(' ');
    text += code == QLatin1String("Sn-02") ? QStringLiteral("V/F Curve") : r->Title;
    label->setText(text.left(kMaxLabel));
    QWidget* control = nullptr;
    // Option parameters get a drop-down list, all others a line edit; both get this dialog as
    // event filter for the range check and focus handling.
    if (r->isList()) {
        auto* list = new QComboBox(parent);
        list->setEditable(false);
        list->setMinimumContentsLength(24);
        list->installEventFilter(this);
        control = list;
    } else {
        auto* edit = new QLineEdit(parent);
        edit->setMaximumWidth(110);
        edit->installEventFilter(this);
        control = edit;
    }
    control->setObjectName(stem);
    // The "code" property lets checkRange find the record from the widget alone.
    control->setProperty("code", code);
    label->setBuddy(control);
    auto* unit = new QLabel(r->Unit, parent);
    unit->setObjectName(stem + QStringLiteral("Ext"));
    grid->addWidget(label, row, column);
    grid->addWidget(control, row, column + 1);
    grid->addWidget(unit, row, column + 2);
    // Keyed by code: a second row for the same code would replace the earlier control here.
    m_fields[code] = control;
    return control;
}

QRadioButton* QuickSetupWizard::addChoice(QWidget* parent, QButtonGroup* group, const char* name,
                                          const char* text, int id)
{
    auto* choice = new QRadioButton(QString::fromLatin1(text), parent);
    choice->setObjectName(QLatin1String(name));
    group->addButton(choice, id);
    return choice;
}

// Button ids follow the list order from 0, so in the frequency box "Pulse Input" gets id 3. The
// first choice is checked, so the group starts with a checked id.
QGroupBox* QuickSetupWizard::addChoiceBox(QWidget* page, const char* title, const char* name,
                                          QButtonGroup*& group,
                                          std::initializer_list<std::pair<const char*, const char*>> choices)
{
    auto* box = new QGroupBox(QString::fromLatin1(title), page);
    box->setObjectName(QLatin1String(name));
    auto* column = new QVBoxLayout(box);
    group = new QButtonGroup(page);
    int id = 0;
    for (const auto& [choiceName, text] : choices)
        column->addWidget(addChoice(box, group, choiceName, text, id++));
    // This requires at least one choice in the list.
    group->button(0)->setChecked(true);
    return box;
}

void QuickSetupWizard::buildApplicationPage()
{
    QGridLayout* grid = nullptr;
    QWidget* page = addPage(QStringLiteral("Step 1"), QStringLiteral("Application Selection"), grid);
    // Step 1 places its widgets by position in the outer layout instead of using the grid. After
    // removing the grid, the outer layout holds heading 0 and stretch 1, so the inserts at 1, 2
    // and 3 all land above the stretch.
    page->layout()->removeItem(grid);
    auto* outer = static_cast<QVBoxLayout*>(page->layout());
    outer->insertWidget(
        1, paragraph(QStringLiteral("Select the kind of load the drive runs. It sets the applied "
                                    "torque mode (Sn-61)."),
                     page));
    m_applicationKind = new QButtonGroup(page);
    auto* choices = new QGridLayout;
    choices->addWidget(addChoice(page, m_applicationKind, "APPSELECT0", "Application Specific", 0), 0, 0);
    m_application = new QComboBox(page);
    m_application->setObjectName(QStringLiteral("APP"));
    m_application->setEditable(false);
    // The application names come from QuickSetup::applications(); the combo box shows the first of
    // them on every showing.
    m_application->addItems(QuickSetup::applications());
    m_application->installEventFilter(this);
    choices->addWidget(m_application, 0, 1);
    choices->addWidget(addChoice(page, m_applicationKind, "APPSELECT1", "Constant Torque Application", 1), 1,
                       0);
    choices->addWidget(addChoice(page, m_applicationKind, "APPSELECT2", "Variable Torque Application", 2), 2,
                       0);
    choices->addWidget(addChoice(page, m_applicationKind, "APPSELECT3", "Custom", 3), 3, 0);
    choices->setColumnStretch(2, 1);
    outer->insertLayout(2, choices);
    // This check happens before the idToggled connection, so it does not call
    // applicationKindChosen; showEvent sets the panel's visibility itself.
    m_applicationKind->button(0)->setChecked(true);
    // On the state change, not the click: a screen reader checks a choice without clicking it.
    connect(m_applicationKind, &QButtonGroup::idToggled, this, &QuickSetupWizard::applicationKindChosen);

    m_vfPanel = new QGroupBox(QStringLiteral("Custom V/f Pattern"), page);
    m_vfPanel->setObjectName(QStringLiteral("VFPANEL"));
    auto* vf = new QGridLayout(m_vfPanel);
    int row = 0;
    // Only codes on the V/f panel get rows here, one row each, and they enter m_fields like every
    // other field.
    for (const QString& code : QuickSetup::fieldCodes()) {
        if (QuickSetup::onVfPanel(code))
            addFieldRow(m_vfPanel, vf, row++, 0, code);
    }
    vf->setColumnStretch(0, 1);
    outer->insertWidget(3, m_vfPanel);
    delete grid;
}

void QuickSetupWizard::buildControlPage()
{
    QGridLayout* grid = nullptr;
    QWidget* page = addPage(QStringLiteral("Step 2"), QStringLiteral("Control Selection"), grid);
    QGroupBox* runStop = addChoiceBox(
        page, "Run/Stop Command Selection", "RunStopSelection", m_runStop,
        {{"RUNSTOP00", "Keypad Control"}, {"RUNSTOP01", "User terminals"}, {"RUNSTOP02", "Communication"}});
    QGroupBox* reference =
        addChoiceBox(page, "Frequency Command Selection", "FrequencySelection", m_reference,
                     {{"REFERENCE00", "Keypad"},
                      {"REFERENCE01", "Analog Input (0-10V/4-20mA)"},
                      {"REFERENCE02", "Communication"},
                      {"REFERENCE03", "Pulse Input"}});
    // Id 3 is the fourth entry, "Pulse Input"; it is kept so showEvent can disable it depending on
    // the firmware.
    m_pulseInput = static_cast<QRadioButton*>(m_reference->button(3));

    // The explanation spans both columns; the two choice boxes sit side by side below it.
    grid->addWidget(
        paragraph(QStringLiteral("Choose where the drive takes its run and stop commands (Sn-04) and "
                                 "its frequency command (Sn-05) from."),
                  page),
        0, 0, 1, 2);
    grid->addWidget(runStop, 1, 0, Qt::AlignTop);
    grid->addWidget(reference, 1, 1, Qt::AlignTop);
}

void QuickSetupWizard::buildLimitsPage()
{
    QGridLayout* grid = nullptr;
    QWidget* page = addPage(QStringLiteral("Step 3"),
                            QStringLiteral("Frequency Limit, Acceleration and Deceleration Time"), grid);
    // Top to bottom: a parameter's field row where a code is given, else a paragraph across the page.
    static const struct
    {
        const char* code;
        const char* text;
    } kRows[] = {
        {nullptr, "The frequency limits are given in percent of the maximum output "
                  "frequency (Cn-02). The drive never runs above the upper bound or "
                  "below the lower bound, whatever the frequency command."},
        {"Cn-18", nullptr},
        {"Cn-19", nullptr},
        {nullptr, "Example: with a maximum output frequency of 60 Hz, an upper bound of "
                  "90 % limits the output to 54 Hz and a lower bound of 10 % keeps it "
                  "above 6 Hz."},
        {nullptr, "The acceleration time is the time from 0 Hz to the maximum output "
                  "frequency, the deceleration time the time from the maximum output "
                  "frequency down to 0 Hz."},
        {"Bn-01", nullptr},
        {"Bn-02", nullptr},
        {nullptr, "Example: an acceleration time of 10.0 sec. with a maximum output "
                  "frequency of 60 Hz brings the motor to 30 Hz in 5 seconds."},
    };
    int row = 0;
    // Every entry, field or paragraph, takes its own row. Paragraphs span the three columns a
    // field row uses: label, control and unit.
    for (const auto& r : kRows) {
        if (r.code)
            addFieldRow(page, grid, row++, 0, QLatin1String(r.code));
        else
            grid->addWidget(paragraph(QLatin1String(r.text), page), row++, 0, 1, 3);
    }
    grid->setColumnStretch(0, 1);
}

void QuickSetupWizard::buildInputsPage()
{
    QGridLayout* grid = nullptr;
    QWidget* page = addPage(QStringLiteral("Step 4"), QStringLiteral("Digital Input Configuration"), grid);
    grid->addWidget(
        paragraph(QStringLiteral("Terminals 1 and 2 run the motor forward and reverse; choose the "
                                 "functions of the multi-function inputs 5 to 8."),
                  page),
        0, 0, 1, 3);
    // Row 0 holds the explanation; Sn-25 to Sn-28 take rows 1 to 4, the diagram row 5 and the
    // NPN/PNP button row 6.
    int row = 1;
    for (const char* code : {"Sn-25", "Sn-26", "Sn-27", "Sn-28"})
        addFieldRow(page, grid, row++, 0, QLatin1String(code));

    auto* diagram = new QLabel(page);
    diagram->setObjectName(QStringLiteral("TerminalDiagram"));
    diagram->setAlignment(Qt::AlignLeft);
    diagram->setTextFormat(Qt::RichText);
    // The terminal strip: numbers above, what each terminal does below.
    const char* const terminals[][2] = {{"1", "FWD"},   {"2", "REV"},   {"3", "EF"},
                                        {"4", "RESET"}, {"5", "Sn-25"}, {"6", "Sn-26"},
                                        {"7", "Sn-27"}, {"8", "Sn-28"}, {"SC", "COM"}};
    QString numbers;
    QString functions;
    // A bordered, centred table cell; arg() fills in the number or the function text.
    const QString cell =
        QStringLiteral("<td align='center' style='border:1px solid black; padding:4px 8px'>%1</td>");
    for (const auto& t : terminals) {
        numbers += cell.arg(QStringLiteral("<b>%1</b>").arg(QLatin1String(t[0])));
        functions += cell.arg(QLatin1String(t[1]));
    }
    diagram->setText(QStringLiteral("<table cellspacing='0'><tr>") + numbers + QStringLiteral("</tr><tr>") +
                     functions + QStringLiteral("</tr></table>"));
    grid->addWidget(diagram, row++, 0, 1, 3);

    auto* sinkSource = new QPushButton(QStringLiteral("NPN / PNP"), page);
    sinkSource->setObjectName(QStringLiteral("SinkSource"));
    sinkSource->setToolTip(QStringLiteral("Select between NPN and PNP"));
    // A checkable button makes toggled carry a bool: checked means PNP (source).
    sinkSource->setCheckable(true);
    sinkSource->setAutoDefault(false);
    m_wiring = new QLabel(page);
    m_wiring->setObjectName(QStringLiteral("WiringPicture"));
    connect(sinkSource, &QPushButton::toggled, this, &QuickSetupWizard::showSinkOrSource);
    // Called once so the label already shows the NPN text before the first toggle.
    showSinkOrSource(false);
    grid->addWidget(sinkSource, row, 0, Qt::AlignLeft);
    grid->addWidget(m_wiring, row, 1, 1, 2);
    grid->setColumnStretch(0, 1);
}

void QuickSetupWizard::showSinkOrSource(bool source)
{
    // Only a picture: the drive's jumper decides, the program sets nothing.
    m_wiring->setText(source ? QStringLiteral("PNP (source): inputs switched to +24 V")
                             : QStringLiteral("NPN (sink): inputs switched to SC"));
}

void QuickSetupWizard::buildPresetsPage()
{
    QGridLayout* grid = nullptr;
    QWidget* page = addPage(QStringLiteral("Step 5"), QStringLiteral("Preset Frequencies"), grid);
    // 17 preset fields in two columns of up to nine rows: n = 1..9 go to grid column 0, rows 0..8,
    // and n = 10..17 to column 3, rows 0..7. For example, n = 12 gives row 2, column 3.
    for (int n = 1; n <= 17; ++n) {
        const int row = (n - 1) % 9;
        const int column = (n - 1) / 9 * 3;
        addFieldRow(page, grid, row, column, parameterCodeText('A', 'n', n));
    }
    auto* note =
        paragraph(QStringLiteral("Preset frequencies that are used depend on the control mode and digital "
                                 "input configuration."),
                  page);
    note->setObjectName(QStringLiteral("PresetNote"));
    // Row 9 is below both columns; the span of 6 covers both sets of label, control and unit.
    grid->addWidget(note, 9, 0, 1, 6);
}

void QuickSetupWizard::buildConfirmationPage()
{
    QGridLayout* grid = nullptr;
    QWidget* page = addPage(QStringLiteral("Step 6"), QStringLiteral("Confirmation"), grid);
    struct Action
    {
        const char* name;
        const char* text;
        void (QuickSetupWizard::*slot)();
    };
    const Action actions[] = {
        {"GoTransfer", "Transfer  to active parameter list", &QuickSetupWizard::transferToMemory},
        {"GoWrite", "Transfer and write parameters to the drive", &QuickSetupWizard::transferAndWrite},
        {"GoSave", "Transfer and save parameters", &QuickSetupWizard::transferAndSave}};
    int row = 0;
    for (const Action& a : actions) {
        auto* go = new QPushButton(QStringLiteral("GO"), page);
        go->setObjectName(QLatin1String(a.name));
        go->setAutoDefault(false);
        go->setMinimumWidth(70);
        // Each GO button calls its own transfer variant.
        connect(go, &QPushButton::clicked, this, a.slot);
        auto* label = new QLabel(QString::fromLatin1(a.text), page);
        label->setObjectName(QLatin1String(a.name) + QStringLiteral("Label"));
        // The buddy passes the label's focus to its GO button.
        label->setBuddy(go);
        grid->addWidget(go, row, 0);
        grid->addWidget(label, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
}

void QuickSetupWizard::showEvent(QShowEvent* event)
{
    // The application list and the first tab are reset on every showing. The checked application
    // kind carries over, so the V/f panel's visibility follows it.
    m_application->setCurrentIndex(0);
    m_vfPanel->setVisible(m_applicationKind->checkedId() == int(QuickSetup::Application::Custom));
    m_pages->setCurrentIndex(0);
    pageShown(0);
    // Field values are loaded from memory only once startup has finished.
    if (m_context.startupFinished)
        setFields(LoadFields);
    // When the firmware offers no pulse input, a checked "Pulse Input" falls back to "Keypad" (id
    // 0) before the choice is disabled.
    const bool pulse = QuickSetup::pulseInputAvailable(m_context.memory.selection.FirmwareIndex);
    if (!pulse && m_pulseInput->isChecked())
        m_reference->button(0)->setChecked(true);
    m_pulseInput->setEnabled(pulse);
    QDialog::showEvent(event);
    focusFirstControl();
}

// Requires a control in m_fields for every code of QuickSetup::fieldCodes(), since at() is used.
// Any mode other than LoadFields stores.
void QuickSetupWizard::setFields(int mode)
{
    for (const QString& code : QuickSetup::fieldCodes()) {
        QWidget* control = m_fields.at(code);
        if (mode == LoadFields)
            loadField(code, control);
        else
            storeField(code, control);
    }
}

// A field whose parameter is inactive shows "-" and is disabled. Otherwise an edit shows the
// scaled value, and a list is refilled with only those options allowed under the current control
// method, each carrying its option number as data.
void QuickSetupWizard::loadField(const QString& code, QWidget* control)
{
    ParameterRecord* r = m_context.memory.table.findCode(code);
    ProgramMemory& memory = m_context.memory;
    const bool editable = GroupPageRules::editable(*r, m_context.advancedEditing);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        if (!memory.isActive(*r)) {
            edit->setEnabled(false);
            edit->setText(QStringLiteral("-"));
            return;
        }
        showFieldValue(edit, memory.value(*r), r->Scale);
        edit->setEnabled(editable);
        return;
    }
    auto* list = static_cast<QComboBox*>(control);
    list->clear();
    if (!memory.isActive(*r)) {
        list->addItem(QStringLiteral("-"));
        list->setEnabled(false);
        return;
    }
    const int method = memory.selection.ControlMethod;
    for (int i = 0; i < r->OptionCount(); ++i) {
        // OptionModes holds, for each option, one flag per control method.
        if (r->OptionModes[std::size_t(i)][std::size_t(method)])
            list->addItem(r->OptionTexts.at(i), optionNumber(r->OptionTexts.at(i)));
    }
    // A stored value that is not among the record's options is reported but not changed here.
    if (findOption(*r, memory.value(*r)) < 0)
        m_context.prompt.warning(QStringLiteral("PARAMETER SETTING DISABLED : ") +
                                 GroupPageRules::shortCode(*r));
    // The stored float is rounded before matching the data, so 1.9999 finds the option with data
    // 2. When nothing matches, the first entry is selected.
    const int index = list->findData(int(std::nearbyint(double(memory.value(*r)))));
    list->setCurrentIndex(index >= 0 ? index : 0);
    // A list stays enabled only when editing is allowed and at least one option fits the control
    // method.
    list->setEnabled(editable && list->count() > 0);
}

// Inactive parameters are left alone. Edit text that fails to parse leaves memory unchanged, and a
// list with no current data (for example an empty one) writes nothing.
void QuickSetupWizard::storeField(const QString& code, QWidget* control)
{
    ParameterRecord* r = m_context.memory.table.findCode(code);
    ProgramMemory& memory = m_context.memory;
    if (!memory.isActive(*r))
        return;
    // Stored whether or not it changed, as the wizard always has.
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        if (const std::optional<float> v = GroupPageRules::parseField(edit->text()))
            memory.setValue(*r, *v);
        return;
    }
    const QVariant data = static_cast<QComboBox*>(control)->currentData();
    if (data.isValid())
        memory.setValue(*r, data.toFloat());
}

QuickSetup::Choices QuickSetupWizard::choices() const
{
    QuickSetup::Choices c;
    // checkedId() is -1 when nothing is checked; qMax turns that into kind 0.
    c.kind = QuickSetup::Application(qMax(0, m_applicationKind->checkedId()));
    c.application = m_application->currentText();
    c.runSource = m_runStop->checkedId();
    c.frequencySource = m_reference->checkedId();
    return c;
}

void QuickSetupWizard::nextStep()
{
    // The field being left is range-checked before the page changes. On the last page nextStep
    // only refocuses.
    commitFocusedField();
    if (m_pages->currentIndex() < m_pages->count() - 1)
        m_pages->setCurrentIndex(m_pages->currentIndex() + 1);
    focusFirstControl();
}

void QuickSetupWizard::backStep()
{
    commitFocusedField();
    if (m_pages->currentIndex() > 0)
        m_pages->setCurrentIndex(m_pages->currentIndex() - 1);
    focusFirstControl();
}

void QuickSetupWizard::pageShown(int index)
{
    // Next is hidden on the last page, where the GO buttons take over; Back is disabled on the
    // first.
    const bool last = index == m_pages->count() - 1;
    m_next->setVisible(!last);
    m_back->setEnabled(index > 0);
}

// Children are tried in findChildren order. Group boxes are skipped, and so are the unchecked
// radio buttons of a group, so focus lands on its checked choice.
void QuickSetupWizard::focusFirstControl()
{
    // Keeps a keyboard user on the page just reached rather than on a button that vanished.
    const QList<QWidget*> children = m_pages->currentWidget()->findChildren<QWidget*>();
    for (QWidget* w : children) {
        if (w->isEnabled() && w->isVisibleTo(m_pages->currentWidget()) && (w->focusPolicy() & Qt::TabFocus) &&
            !qobject_cast<QGroupBox*>(w)) {
            if (auto* radio = qobject_cast<QRadioButton*>(w); radio && radio->group() && !radio->isChecked())
                continue; // the checked choice of an exclusive set takes the focus
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void QuickSetupWizard::applicationKindChosen()
{
    m_vfPanel->setVisible(m_applicationKind->checkedId() == int(QuickSetup::Application::Custom));
}

// Nothing is checked for an unknown code, a disabled field or the "-" placeholder of an inactive
// parameter.
void QuickSetupWizard::checkRange(QLineEdit* field)
{
    const ParameterRecord* r = m_context.memory.table.findCode(field->property("code").toString());
    if (!r || !field->isEnabled() || field->text() == QLatin1String("-"))
        return;
    applyRangeCheck(field, *r);
}

void QuickSetupWizard::commitFocusedField()
{
    // Only a line edit inside this dialog counts; focus elsewhere in the application is ignored.
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()); edit && isAncestorOf(edit))
        checkRange(edit);
}

bool QuickSetupWizard::eventFilter(QObject* watched, QEvent* event)
{
    // filterValueFieldEvent receives two callbacks, one to range-check an edit and one to move
    // focus to the next child. Events it does not take go on to QDialog.
    return filterValueFieldEvent(
               watched, event, [this](QLineEdit* edit) { checkRange(edit); }, [this] { focusNextChild(); }) ||
           QDialog::eventFilter(watched, event);
}

void QuickSetupWizard::storeIntoMemory()
{
    commitFocusedField();
    // Comparing snapshots before and after tells whether the transfer changed anything at all.
    const std::vector<float> before = QuickSetup::snapshot(m_context.memory);
    // Choice values are written first and field values after, so where both touch a parameter, the
    // value from the field is the one kept.
    QuickSetup::writeChoiceValues(m_context.memory, choices());
    setFields(StoreFields);
    // The setup is worth a save question on New, Open or Exit once it changed program memory.
    if (QuickSetup::snapshot(m_context.memory) != before && m_context.markMemoryModified)
        m_context.markMemoryModified();
}

void QuickSetupWizard::transfer(const QString& question, const std::function<void()>& afterwards,
                                const QString& exitQuestion)
{
    // With confirmation enabled, any answer but Yes stops before anything is stored.
    if (m_context.confirmProgramChanges &&
        m_context.prompt.message(PromptKind::Warning, question, PromptButtons::YesCancel) !=
            PromptAnswer::Yes)
        return;
    storeIntoMemory();
    if (afterwards)
        afterwards();
    // Only Yes closes the wizard; otherwise it stays open after the transfer.
    if (m_context.prompt.message(PromptKind::Confirmation, exitQuestion, PromptButtons::YesNo) ==
        PromptAnswer::Yes)
        accept();
}

void QuickSetupWizard::transferToMemory()
{
    // No follow-up action: the settings only go to program memory.
    transfer(
        QStringLiteral("Settings will now be transfered to program memory!, Continue?"), {},
        QStringLiteral("Settings have been transfered to program memory!\n\nWould you like to exit the Quick "
                       "Setup Screen?"));
}

void QuickSetupWizard::transferAndWrite()
{
    // An empty writeAll is skipped by transfer's check.
    transfer(QStringLiteral("Settings will now be transfered to program memory!, Continue?"),
             m_context.writeAll, QStringLiteral("Would you like to exit the Quick Setup Screen?"));
}

void QuickSetupWizard::transferAndSave()
{
    transfer(
        QStringLiteral("Settings will be transfered to program memory and saved to disk!, Continue?"),
        [this] {
            if (m_context.saveAs)
                m_context.saveAs();
        },
        QStringLiteral("Would you like to exit the Quick Setup Screen?"));
}

// Without a print hook the button does nothing.
void QuickSetupWizard::printPage()
{
    if (!m_context.printWindowImage)
        return;
    // The picture leaves the buttons out; they go only once the printer dialog is confirmed.
    const bool printed = m_context.printWindowImage([this] {
        m_buttonBar->hide();
        // Activating the layout lets the remaining widgets take up the bar's space before grab(),
        // so the picture shows the page without a gap.
        layout()->activate();
        const QPixmap picture = grab();
        m_buttonBar->show();
        return picture;
    });
    // A false return from the hook is reported as an unavailable printer.
    if (!printed)
        m_context.prompt.warning(QStringLiteral("The selected printer is currently unavailable."));
}

void QuickSetupWizard::showHelp()
{
    // Without a help hook the button does nothing.
    if (m_context.openHelp)
        m_context.openHelp(QStringLiteral("QuickSetup"));
}

} // namespace kx
