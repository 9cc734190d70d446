#pragma once
// "Enviados": the outbox with each message's state, attempts and last
// error; "Reenviar" queues the chosen message again (a sent one as a new
// copy), "Enviar a fila agora" sends what is due.
#include "mail/Outbox.h"
#include "shell/Screen.h"

#include <memory>

namespace Ui {
class frmEnviados;
}

namespace zorva {

class frmEnviados : public Screen {
    Q_OBJECT
public:
    explicit frmEnviados(QWidget* parent = nullptr);
    ~frmEnviados() override;

private:
    void refresh();
    void showError(int row);
    void resend();
    int chosenId() const;

    std::unique_ptr<Ui::frmEnviados> ui;
    QVector<Mail::Entry> m_entries;
};

} // namespace zorva
