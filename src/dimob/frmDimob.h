#pragma once
#include "dimob/DimobStore.h"
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmDimob;
}

namespace zorva {

// The DIMOB of a year: its options, the checks' report (printed or exported
// when there is something to correct), and the file, saved where the user
// chooses.
class frmDimob : public Screen {
    Q_OBJECT
public:
    explicit frmDimob(QWidget* parent = nullptr);
    ~frmDimob() override;

    const QVector<Dimob::Problem>& problems() const { return m_problems; }

private:
    // Reads the options typed; false (after saying why) when they cannot be used.
    bool options(Dimob::Options* out);
    // Runs the checks and shows their report; false when nothing could be read.
    bool verify(DimobStore::Prepared* out);
    void showReport(const DimobStore::Prepared& p);
    void onVerifica();
    void onGera();
    void onImprime();
    void onExporta();

    std::unique_ptr<Ui::frmDimob> ui;
    QVector<Dimob::Problem> m_problems;
    int m_reportYear = 0;
};

} // namespace zorva
