#pragma once

#include <QStringList>

#include <functional>

namespace kx {

// The four most recent project files, H1 (newest) to H4.
namespace FileHistory {

// Shifts the entries down one place and puts path first.
void add(QStringList& history, const QString& path);

// Blanks every entry equal to an earlier one (entries keep their positions) and returns the
// captions of the four reopen buttons: the path for an existing file that does not begin with
// "*", an empty text for a hidden button.
QStringList rebuild(QStringList& history, const std::function<bool(const QString&)>& fileExists);

} // namespace FileHistory

} // namespace kx
