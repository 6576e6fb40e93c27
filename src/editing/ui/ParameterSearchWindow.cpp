/*
 * Collects the text for a parameter search and hands the result back through the shared
 * ParameterSearch object instead of a return value. Each time the dialog is shown, the requested
 * flag is cleared and the last search text is put back into the box, selected, so typing replaces
 * it. Search copies the box text, sets requested and accepts. Close clears requested and rejects.
 * A caller therefore reads ParameterSearch's text and requested fields once the dialog has
 * finished.
 */
#include "editing/ui/ParameterSearchWindow.h"

#include "editing/ParameterSearch.h"
#include "widgets/DialogParts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

ParameterSearchWindow::ParameterSearchWindow(ParameterSearch& search, QWidget* parent)
    : QDialog(parent), m_search(search)
{
    auto* layout = setUpDialog(*this, QStringLiteral("TSearchIt"), QStringLiteral("Search for parameter(s)"));
    auto* prompt = new QLabel(QStringLiteral("Enter text to search for:"), this);
    layout->addWidget(prompt);
    m_box = new QComboBox(this);
    prompt->setBuddy(m_box);
    m_box->setAccessibleName(QStringLiteral("Search text"));
    m_box->setObjectName(QStringLiteral("SearchBox"));
    m_box->setEditable(true);
    // Typed searches are not added to the list, so its items stay the suggestions alone.
    m_box->setInsertPolicy(QComboBox::NoInsert);
    m_box->lineEdit()->setAccessibleName(QStringLiteral("Search text"));
    m_box->setToolTip(QStringLiteral("Enter text then press enter or search button"));
    m_box->addItems(ParameterSearch::suggestions());
    m_box->setMinimumWidth(280);
    layout->addWidget(m_box);
    auto* searchButton = namedButton(QStringLiteral("&Search"), QStringLiteral("PRGBUTTON"), this,
                                     QStringLiteral("Start search"));
    searchButton->setDefault(true);
    auto* closeButton =
        namedButton(QStringLiteral("&Close"), QStringLiteral("F3OK"), this, QStringLiteral("Close window"));
    layout->addLayout(rightAlignedButtons({searchButton, closeButton}));
    connect(searchButton, &QPushButton::clicked, this, &ParameterSearchWindow::startSearch);
    connect(closeButton, &QPushButton::clicked, this, &ParameterSearchWindow::closeWithoutSearch);
    // Enter in the box's line edit presses the default button, "&Search".
}

void ParameterSearchWindow::showEvent(QShowEvent* event)
{
    // Escape or the title-bar close go through QDialog's reject without touching the flag, so
    // clearing it here keeps an earlier search from counting as a new request.
    m_search.requested = false;
    m_box->setEditText(m_search.text);
    m_box->lineEdit()->selectAll();
    m_box->setFocus();
    QDialog::showEvent(event);
}

void ParameterSearchWindow::startSearch()
{
    // With an editable box this is the edit text, whether typed or taken from a suggestion.
    m_search.text = m_box->currentText();
    m_search.requested = true;
    accept();
}

void ParameterSearchWindow::closeWithoutSearch()
{
    m_search.requested = false;
    reject();
}

} // namespace kx
