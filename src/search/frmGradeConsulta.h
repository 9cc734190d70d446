#pragma once
#include "common/GridWidget.h"
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmGradeConsulta;
}

namespace zorva {

class SearchResults;

// The properties a search found: sorted, printed, opened in the property
// screen, leased (or sold, in sale mode) from here.
class frmGradeConsulta : public Screen {
    Q_OBJECT
public:
    explicit frmGradeConsulta(QWidget* parent = nullptr);
    ~frmGradeConsulta() override;

    GridWidget* grid() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void fill();
    void layoutColumns();
    void removeRow(int row);
    void sortBy(const QString& key, const QString& column);
    void onAcessa();
    void onLocar();
    void onImprime();
    // The context a screen opened for the current row reads; 0 on an empty row.
    int prepareRow();

    std::unique_ptr<Ui::frmGradeConsulta> ui;
    std::unique_ptr<SearchResults> m_results;
    SortState m_sort;
    bool m_saleMode = false;
};

} // namespace zorva
