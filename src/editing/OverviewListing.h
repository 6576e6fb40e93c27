#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace kx {

class ProgramMemory;
class PromptService;
struct ParameterRecord;

// The views of the parameter overview.
enum OverviewView : int {
    ViewProgramMemory = 0,
    ViewDriveMemory = 1,
    ViewComparison = 2,
    ViewRebuilt = 4, // view 0 rebuilt after a group page changed a value
    ViewModified = 5,
    ViewSearch = 9,
    ViewFileComparison = 10, // two project files side by side (not a view of program memory)
};

struct OverviewLine
{
    enum Style { Normal, GroupHeader, Title, Drive, Advanced };
    QString text;
    Style style = Normal;
};

struct OverviewListing
{
    QList<OverviewLine> lines;
    bool empty = false; // nothing to show: the opener keeps the window closed
};

// Builds the overview's text listings from program memory; warnings go through the prompt service.
class OverviewBuilder
{
public:
    OverviewBuilder(ProgramMemory& memory, PromptService& prompt, bool advancedEditing);

    // Views 0, 1, 4 and 9; in view 9 only lines the matcher accepts are kept.
    OverviewListing VIEWPARAMETERTABLE(int view, const std::function<bool(const QString&)>& searchMatch = {});
    // View 5: parameters whose value differs from their default.
    OverviewListing VIEWPARAMETERTABLE_DEFAULT();
    // View 2: drive (Staging) against program (Values), Sn never compared.
    OverviewListing comparison(int driveTypeCode, int driveFlashNumber);

    // "Cn-05 " and the value texts as the listing writes them.
    static QString codeText(const ParameterRecord& record);
    static QString numberValueText(float value, float scale);
    static QString groupHeader(char group);
    // "10.24" for 1024, "Universal 00.00" for 0.
    static QString firmwareVersionText(int flashNumber);
    // Group letter and number of a listing line ("Cn-05 ..." gives 'C', 5); false for other lines.
    static bool parseLineCode(const QString& line, char& group, int& number);
    // Whether a record has a line in the listings and the report: active, not a monitor, and an
    // advanced one only with advanced editing.
    static bool listed(const ProgramMemory& memory, const ParameterRecord& record, bool advancedEditing);
    // The option of a list record whose number the value rounds to; -1 when none has it.
    static int optionIndexOf(const ParameterRecord& record, float value);

private:
    // Value text of a record (list item or number + unit); false ends the listing.
    bool valueText(const ParameterRecord& r, float value, QString& text, bool warnDisabled = true);
    QString line(const ParameterRecord& r, const QString& marker, const QString& value) const;
    // Walks the listed parameters that take() accepts, with group headers; keep() filters lines.
    OverviewListing listing(const std::function<bool(const ParameterRecord&)>& take,
                            const std::function<float(const ParameterRecord&)>& valueOf,
                            const std::function<bool(const QString&)>& keep);

    ProgramMemory& m_memory;
    PromptService& m_prompt;
    bool m_advanced;
};

} // namespace kx
