#pragma once
// The property record screen: browses the properties its opener chose,
// registers new ones, stores changes under the property lock, deletes,
// prints the property sheet and leads to the owner and to the complementary
// data screens.
#include "data/RecordSet.h"
#include "properties/ImovelStore.h"
#include "shell/Inputs.h"
#include "shell/Screen.h"

#include <memory>
#include <optional>

namespace Ui {
class frmImovel;
}

class QRadioButton;

namespace zorva {

class frmImovel : public Screen {
    Q_OBJECT
public:
    explicit frmImovel(QWidget* parent = nullptr);
    ~frmImovel() override;

    // State a test or the benchmark may look at.
    int counter() const { return m_counter; }
    bool entryState() const { return m_entry; }
    int recordCount() const { return m_rs.recordCount(); }
    // Code of the property shown, 0 when none.
    int currentCode() const;
    // The frame shown in the shared value place.
    ImovelForm::Frame frame() const { return m_frame; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void loadSet();
    void fillLists();
    void showRecord();
    void applyFrames();
    void clearForm(bool withMessage);
    void buttonsByKind();
    void navigate(Inputs::NavMove move);
    void updateContractRent();
    ImovelForm readForm() const;
    // Reloads the set after a failed write and returns to the property.
    void reloadAt(int code);

    void onIncluir();
    void onAlterar();
    void onExcluir();
    void onImprime();
    void onPropriet();
    void onDados();
    void onSair();
    bool store(bool isNew);

    std::unique_ptr<Ui::frmImovel> ui;
    RecordSet m_rs;
    Sql m_setSql;          // the set chosen at opening, for reloading it
    int m_kind = 0;        // opener kind (gTpCliente at opening)
    int m_cdCliente = 0;   // client the screen was opened for
    bool m_fromList = false; // opened from a property list (gEstado 3)
    int m_counter = 0;
    bool m_entry = false;
    std::optional<int> m_beforeCode; // property shown before "&Novo"
    ImovelForm::Frame m_frame = ImovelForm::Frame::Aluguel;
    bool m_closed = false;
};

} // namespace zorva
