#pragma once
// Charge notices for a due-date range: the open instalments listed with
// tenant and amount, marked one by one or all, printed or saved as a PDF.
#include "charges/ChargeNotice.h"
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmAvisos;
}

namespace zorva {

class GridWidget;

class frmAvisos : public Screen {
    Q_OBJECT
public:
    explicit frmAvisos(QWidget* parent = nullptr);
    ~frmAvisos() override;
    GridWidget* grid() const;
    // Instalments in the list (the rows of its first page until they are counted).
    int listed() const;
    // The PDF written by the last "&PDF" or by printing without a printer.
    QString lastFile() const { return m_lastFile; }

private:
    // Lists the open instalments of the typed range.
    void showRange(bool tellWhenEmpty);
    void toggleCurrent();
    void markAll(bool on);
    void print(bool pdf);
    void sendByEmail();
    QVector<ChargeNotice> marked() const;
    void updateTotal();

    std::unique_ptr<Ui::frmAvisos> ui;
    class Rows;
    std::shared_ptr<Rows> m_rows;
    QString m_lastFile;
};

} // namespace zorva
