#pragma once

#include <QDialog>

class QComboBox;

namespace kx {

class ParameterSearch;

// "Search for parameter(s)": collects the search text. The text and the search-requested flag
// live in ParameterSearch, which outlives the window.
class ParameterSearchWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ParameterSearchWindow(ParameterSearch& search, QWidget* parent = nullptr);

    void startSearch();
    void closeWithoutSearch();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ParameterSearch& m_search;
    QComboBox* m_box;
};

} // namespace kx
