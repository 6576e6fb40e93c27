#pragma once

class QComboBox;

namespace kx {

// Makes a drop-down list refuse typed text: letters and digits no longer pick an entry (in the
// closed box or its open list); arrow keys, Page Up/Down, Home/End, Space,
// Enter and Esc still work.
void refuseTyping(QComboBox* box);

} // namespace kx
