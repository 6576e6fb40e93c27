#pragma once

class QMenu;
class QMenuBar;

namespace kx {

// Underlines a letter in every entry of the menu that has none yet (a word's first letter where
// one is free, else any free letter), so each entry can be chosen from the keyboard. Entries that
// already carry one keep it; sub-menus get theirs too.
void assignMnemonics(QMenu* menu);
void assignMnemonics(QMenuBar* bar);

} // namespace kx
