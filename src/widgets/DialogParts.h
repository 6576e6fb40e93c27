#pragma once

#include <QString>

#include <initializer_list>

class QDialog;
class QHBoxLayout;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace kx {

// The start every small dialog shares: its documented name, its title and the column its rows go in.
QVBoxLayout* setUpDialog(QDialog& dialog, const QString& objectName, const QString& title);

// A push button carrying its documented name (and a hint when given).
QPushButton* namedButton(const QString& text, const QString& objectName, QWidget* parent,
                         const QString& toolTip = QString());

// The buttons in the order given, pushed to the right edge of the row.
QHBoxLayout* rightAlignedButtons(std::initializer_list<QPushButton*> buttons);

// Keeps a text control within limit characters as the user types or pastes.
void limitPlainText(QPlainTextEdit* edit, int limit);

} // namespace kx
