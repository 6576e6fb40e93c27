/*
 * Runs the start-up dialog whose outcome tells the main window what the user wants to do first. A
 * stacked layout holds two pages: a grid of choices built from the kChoices table, and a panel
 * shown instead on the first run. Each way out, whether a choice, Close or Escape, goes through
 * the overridden done, which saves the "Show welcome screen" box. The main window fills in
 * callbacks for the preferences, the drive initialization window and which choices are available,
 * and showEvent resets the dialog's state each time it is shown.
 */
#include "app/ui/WelcomeWindow.h"

#include "app/AppContext.h"
#include "app/Artwork.h"
#include "app/Preferences.h"
#include "app/ui/ClickableLabel.h"
#include "services/SettingsStore.h"
#include "widgets/DialogParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kx {

namespace {

// One welcome choice: its result code, the stem of its image and button object names (showEvent
// finds the widgets again by these names), the caption, the description and the artwork shape.
struct ChoiceRow
{
    int code;
    const char* name; // object name stem
    const char* caption;
    const char* description;
    const char* picture; // artwork shape
};

// The order sets placement: entry i goes to grid row 1 + i/2 and column pair (i%2)*2, so the six
// entries fill three rows of two.
const ChoiceRow kChoices[] = {
    {WelcomeWindow::GoOnline, "GoOnline", "Go Online", "Connect to the drive(s) over the serial link.",
     "plug"},
    {WelcomeWindow::NewProject, "NewProject", "New Project", "Start a new parameter set for a drive.", "new"},
    {WelcomeWindow::OpenProject, "OpenProject", "Open Project", "Open a saved project file.", "open"},
    {WelcomeWindow::QuickSetup, "QuickSetup", "Quick Setup", "Set up a drive step by step.", "quick"},
    {WelcomeWindow::VisualSetup, "VisualSetup", "Visual Setup", "Program the drive's terminals on a picture.",
     "visual"},
    {WelcomeWindow::RecoverDrive, "RecoverDrive", "Recover Drive", "Open a backup file and restore a drive.",
     "recover"},
};

} // namespace

WelcomeWindow::WelcomeWindow(AppContext& context, QWidget* parent) : QDialog(parent), m_ctx(context)
{
    auto* layout = setUpDialog(*this, QStringLiteral("TWelc"), QStringLiteral("Welcome"));
    m_pages = new QStackedLayout;
    m_choicesPage = buildChoices();
    m_firstPanel = buildFirstStartupPanel();
    m_pages->addWidget(m_choicesPage);
    m_pages->addWidget(m_firstPanel);
    // Stretch factor 1 gives the pages all spare height, which keeps the checkbox row at the
    // bottom.
    layout->addLayout(m_pages, 1);

    auto* bottom = new QHBoxLayout;
    m_welcBox = new QCheckBox(QStringLiteral("Show welcome screen"), this);
    m_welcBox->setObjectName(QStringLiteral("WelcBox"));
    bottom->addWidget(m_welcBox);
    bottom->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    // Close is the None choice: it rejects the dialog, yet done still stores the checkbox.
    connect(close, &QPushButton::clicked, this, [this] { choose(None); });
    bottom->addWidget(close);
    layout->addLayout(bottom);
}

QWidget* WelcomeWindow::buildChoices()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(10);
    auto* heading = new QLabel(QStringLiteral("What would you like to do?"), page);
    QFont f = heading->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    heading->setFont(f);
    grid->addWidget(heading, 0, 0, 1, 4);
    int i = 0;
    for (const ChoiceRow& row : kChoices) {
        // For example, the fourth entry (i = 3, Quick Setup) gets r = 1 + 3/2 = 2 and c = 1*2 = 2,
        // so its image sits in column 2 and its button column in column 3.
        const int r = 1 + i / 2;
        const int c = (i % 2) * 2;
        auto* picture = new ClickableLabel(page);
        // The stem plus "Image" or "Button" must stay exactly these suffixes, because showEvent
        // looks the widgets up by them to enable or disable each choice.
        picture->setObjectName(QLatin1String(row.name) + QStringLiteral("Image"));
        picture->setToolTip(QStringLiteral("Click here to activate"));
        picture->setPixmap(Artwork::picture(QLatin1String(row.picture), 48));
        picture->setCursor(Qt::PointingHandCursor);
        // Copied out of the row so that both lambdas capture a plain integer by value; the image
        // and the button lead to the same choose call.
        const int code = row.code;
        connect(picture, &ClickableLabel::clicked, this, [this, code] { choose(code); });
        grid->addWidget(picture, r, c);

        auto* column = new QVBoxLayout;
        auto* button = new QPushButton(QString::fromLatin1(row.caption), page);
        button->setObjectName(QLatin1String(row.name) + QStringLiteral("Button"));
        button->setMinimumWidth(150);
        connect(button, &QPushButton::clicked, this, [this, code] { choose(code); });
        column->addWidget(button);
        auto* description = new QLabel(QString::fromLatin1(row.description), page);
        description->setWordWrap(true);
        column->addWidget(description);
        grid->addLayout(column, r, c + 1);
        ++i;
    }
    return page;
}

QWidget* WelcomeWindow::buildFirstStartupPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("FirstStartupPanel"));
    auto* layout = new QVBoxLayout(panel);
    auto* title = new QLabel(QStringLiteral("Welcome to the KX Link Software"), panel);
    QFont f = title->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);
    auto* notes = new QLabel(
        QStringLiteral(
            "This is the first time KX Link starts on this computer.\n\n"
            "Preferred screen settings: a resolution of 1024 x 768 or more with at least 16-bit colour.\n"
            "The user manual and the serial converter guide are PDF documents: a PDF viewer is needed "
            "to read them.\n\n"
            "You can review the program preferences now or start using the program with the "
            "standard settings."),
        panel);
    notes->setWordWrap(true);
    layout->addWidget(notes);
    layout->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* setup = new QPushButton(QStringLiteral("Setup preferences"), panel);
    setup->setObjectName(QStringLiteral("SetupPreferencesButton"));
    auto* start = new QPushButton(QStringLiteral("Start using program"), panel);
    start->setObjectName(QStringLiteral("StartUsingProgramButton"));
    // Neither button closes the dialog; each switches to the choices page first and then calls the
    // main window's callback, if one was set.
    connect(setup, &QPushButton::clicked, this, &WelcomeWindow::openPreferences);
    connect(start, &QPushButton::clicked, this, &WelcomeWindow::startUsingProgram);
    row->addWidget(setup);
    row->addWidget(start);
    layout->addLayout(row);
    return panel;
}

void WelcomeWindow::showEvent(QShowEvent* event)
{
    // Reset on every showing: no choice made yet and the box ticked, so leaving it untouched
    // stores true again.
    m_choice = None;
    m_welcBox->setChecked(true);
    // The first-run flag picks the page. Only startUsingProgram clears the flag, so a user who
    // picks preferences instead sees the panel again on the next showing.
    m_pages->setCurrentWidget(m_ctx.prefs.FirstRun ? m_firstPanel : m_choicesPage);
    for (const ChoiceRow& row : kChoices) {
        // Without a choiceAvailable callback, every choice stays enabled.
        const bool available = !choiceAvailable || choiceAvailable(row.code);
        const QString stem = QLatin1String(row.name);
        for (const QString& suffix : {QStringLiteral("Button"), QStringLiteral("Image")}) {
            // A widget not found under the expected name is skipped instead of being dereferenced.
            if (QWidget* w = m_choicesPage->findChild<QWidget*>(stem + suffix))
                w->setEnabled(available);
        }
    }
    QDialog::showEvent(event);
}

void WelcomeWindow::hideFirstStartupPanel()
{
    m_pages->setCurrentWidget(m_choicesPage);
}

void WelcomeWindow::openPreferences()
{
    hideFirstStartupPanel();
    if (showProgramSetup)
        showProgramSetup();
}

void WelcomeWindow::startUsingProgram()
{
    hideFirstStartupPanel();
    // Stored and synced at once, so the introduction stays cleared even if the program ends before
    // the dialog closes.
    m_ctx.prefs.store(m_ctx.settings, &Preferences::FirstRun, false);
    m_ctx.settings.sync();
    if (showDriveInitialization)
        showDriveInitialization();
}

void WelcomeWindow::choose(int code)
{
    m_choice = code;
    // None rejects and any other code accepts, so the result of exec says whether a choice was
    // made and choice() says which one.
    done(code == None ? QDialog::Rejected : QDialog::Accepted);
}

void WelcomeWindow::done(int result)
{
    // QDialog::reject also lands here, so the checkbox is saved whichever way the dialog ends.
    m_ctx.prefs.store(m_ctx.settings, &Preferences::WelcomeAtStartup, m_welcBox->isChecked());
    m_ctx.settings.sync();
    QDialog::done(result);
}

} // namespace kx
