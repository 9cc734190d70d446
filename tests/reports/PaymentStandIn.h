#pragma once
// A stand-in for the payment screen: it records the screen context it was
// opened with and, when left with "&Sair", brings back the list it came from
// as the payment screen does (the arrears list first, then the
// not-passed-on list). A test may give it work to do when it opens.
#include "common/Context.h"
#include "shell/Screen.h"
#include "shell/Shell.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace zorva::test {

struct PaymentVisit {
    ScreenContext context;
};

inline QList<PaymentVisit>& paymentVisits()
{
    static QList<PaymentVisit> v;
    return v;
}

class frmpagamento : public Screen {
public:
    frmpagamento()
    {
        setObjectName(QStringLiteral("frmpagamento"));
        setWindowTitle(QStringLiteral("Pagamentos"));
        paymentVisits().append({ctx()});
        auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
        sair->setObjectName(QStringLiteral("cmdSair"));
        auto* lay = new QVBoxLayout(this);
        lay->addWidget(sair);
        connect(sair, &QPushButton::clicked, this, [this]() {
            if (ctx().gDeAtraso)
                Shell::reopen(QStringLiteral("frmAtraso"));
            else if (ctx().gDeNaoRepas)
                Shell::reopen(QStringLiteral("frmPgtoNaoRepas"));
            closeScreen();
        });
    }
};

} // namespace zorva::test
