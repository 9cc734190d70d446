/*
 * Screen for the DIMOB of a year: it reads the typed options, runs DimobStore::prepare under a
 * wait cursor and lists the problems found. Generating repeats the whole check instead of reusing
 * the last report, may save the charges option as the shared setting, asks for a path and writes
 * the file only when no problem was found. Printing and exporting work from the problems and year
 * of the last report shown, kept in m_problems and m_reportYear.
 */
#include "dimob/frmDimob.h"

#include "ui_frmDimob.h"

#include "common/Context.h"
#include "common/PagePrinter.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

#include <QDir>
#include <QStandardPaths>

namespace zorva {

namespace {
const QString kMsgAno = QStringLiteral("Ano-calendário inválido: informe o ano com 4 algarismos, até o ano atual.");

QString documentsPath(const QString& name)
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without a documents folder the bare file name is offered.
    return dir.isEmpty() ? name : QDir(dir).filePath(name);
}
} // namespace

frmDimob::frmDimob(QWidget* parent) : Screen(parent), ui(new Ui::frmDimob)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmDimob"));
    setPlacedTopLeft(true);

    using Inputs::hint;
    hint(ui->cmdVerifica, QStringLiteral(" Confere os dados do ano sem gravar o arquivo"));
    hint(ui->cmdGera, QStringLiteral(" Confere os dados e grava o arquivo para o programa da Receita"));
    hint(ui->cmdImprime, QStringLiteral(" Imprime a lista de problemas a corrigir"));
    hint(ui->cmdExporta, QStringLiteral(" Grava a lista de problemas numa planilha (CSV)"));
    hint(ui->cmdSair, QStringLiteral(" Retorna à tela anterior"));

    // The previous year is the one declared by February.
    ui->txtAno->setText(QString::number(today().year() - 1));
    // The option starts from the shared setting only when a database is open.
    if (Database* db = ctx().gBase)
        ui->chkEncargos->setChecked(DimobStore::includeCharges(*db));
    // The receipt belongs only to a rectifying declaration; unticking clears it so options() never
    // passes a stale number.
    connect(ui->chkRetificadora, &QCheckBox::toggled, this, [this](bool on) {
        ui->txtRecibo->setEnabled(on);
        if (!on)
            ui->txtRecibo->clear();
    });
    connect(ui->cmdVerifica, &QPushButton::clicked, this, &frmDimob::onVerifica);
    connect(ui->cmdGera, &QPushButton::clicked, this, &frmDimob::onGera);
    connect(ui->cmdImprime, &QPushButton::clicked, this, &frmDimob::onImprime);
    connect(ui->cmdExporta, &QPushButton::clicked, this, &frmDimob::onExporta);
    connect(ui->cmdSair, &QPushButton::clicked, this, [this]() { closeScreen(); });
}

frmDimob::~frmDimob() = default;

bool frmDimob::options(Dimob::Options* out)
{
    const QString text = ui->txtAno->text().trimmed();
    bool isNumber = false;
    const int year = text.toInt(&isNumber);
    // Exactly four characters, numeric, from 2000 to the current year: " 2024 " passes after
    // trimming, while "+202" is rejected because it reads as 202.
    if (!isNumber || text.size() != 4 || year < 2000 || year > today().year()) {
        msgBox(kMsgAno, MsgIcon::Exclamation);
        ui->txtAno->setFocus();
        return false;
    }
    out->year = year;
    out->rectifying = ui->chkRetificadora->isChecked();
    out->receipt = ui->txtRecibo->text().trimmed();
    out->includeCharges = ui->chkEncargos->isChecked();
    return true;
}

bool frmDimob::verify(DimobStore::Prepared* out)
{
    Database* db = ctx().gBase;
    Dimob::Options o;
    if (!db || !options(&o))
        return false;
    {
        // Scoped so the normal cursor is back before any message box below.
        Shell::WaitCursor wait;
        *out = DimobStore::prepare(*db, o);
    }
    if (!out->ok) {
        msgBox(out->error, MsgIcon::Critical);
        return false;
    }
    showReport(*out);
    return true;
}

void frmDimob::showReport(const DimobStore::Prepared& p)
{
    // Kept for onImprime and onExporta, which use this report until the next check.
    m_problems = p.problems;
    m_reportYear = p.options.year;
    ui->lstProblemas->clear();
    for (const Dimob::Problem& pr : p.problems)
        ui->lstProblemas->addItem(pr.text());
    const QString counts = QStringLiteral("%1 locação(ões) com recebimentos e %2 venda(s) em %3")
                               .arg(p.reg.leases.size())
                               .arg(p.reg.sales.size())
                               .arg(p.options.year);
    ui->lblResumo->setText(p.problems.isEmpty()
                               ? QStringLiteral("Nenhum problema encontrado: ") + counts + QLatin1Char('.')
                               : QStringLiteral("%1 problema(s) a corrigir antes de gerar o arquivo (%2).")
                                     .arg(p.problems.size())
                                     .arg(counts));
    // Printing and exporting are offered only when there is something to correct.
    ui->cmdImprime->setEnabled(!p.problems.isEmpty());
    ui->cmdExporta->setEnabled(!p.problems.isEmpty());
}

void frmDimob::onVerifica()
{
    DimobStore::Prepared p;
    // verify() already shows its own messages, so its result is not needed here.
    verify(&p);
}

void frmDimob::onGera()
{
    DimobStore::Prepared p;
    if (!verify(&p))
        return;
    if (!p.problems.isEmpty()) {
        msgBox(QStringLiteral("A DIMOB de %1 tem %2 problema(s) a corrigir; o arquivo não foi gravado. "
                              "Veja a lista, que pode ser impressa ou exportada.")
                   .arg(p.options.year)
                   .arg(p.problems.size()),
               MsgIcon::Exclamation);
        return;
    }
    Database* db = ctx().gBase;
    QString error;
    // The option used for this file becomes the shared setting only when mayWrite() allows and it
    // differs; a failed save stops before any path is asked for.
    if (mayWrite() && DimobStore::includeCharges(*db) != p.options.includeCharges
        && !DimobStore::setIncludeCharges(*db, p.options.includeCharges, &error)) {
        msgBox(QStringLiteral("A opção de encargos não foi gravada: ") + error, MsgIcon::Critical);
        return;
    }
    FileChooser* files = seams().files;
    const QString path =
        files ? files->saveFile(QStringLiteral("Gravar o arquivo da DIMOB"),
                                documentsPath(QStringLiteral("DIMOB-%1.txt").arg(p.options.year)),
                                QStringLiteral("Arquivo da DIMOB (*.txt)"))
              : QString();
    // Without a file chooser the path is empty and nothing is written or shown.
    if (path.isEmpty())
        return;
    if (!DimobStore::write(p, path, &error)) {
        msgBox(error, MsgIcon::Critical);
        return;
    }
    msgBox(DimobStore::writtenMessage(p, path), MsgIcon::Information);
}

void frmDimob::onImprime()
{
    if (m_problems.isEmpty())
        return;
    Shell::WaitCursor wait;
    std::unique_ptr<PagePrinter> printer = printerFactory().create();
    // A null printer ends without printing or any message.
    if (!printer)
        return;
    Dimob::printReport(*printer, m_reportYear, m_problems);
}

void frmDimob::onExporta()
{
    if (m_problems.isEmpty())
        return;
    FileChooser* files = seams().files;
    const QString path =
        files ? files->saveFile(QStringLiteral("Exportar os problemas da DIMOB"),
                                documentsPath(QStringLiteral("DIMOB-%1-problemas.csv").arg(m_reportYear)),
                                QStringLiteral("Planilha (*.csv)"))
              : QString();
    if (path.isEmpty())
        return;
    QString error;
    if (!Dimob::exportReport(path, m_reportYear, m_problems, &error)) {
        msgBox(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(QDir::toNativeSeparators(path), error),
               MsgIcon::Critical);
        return;
    }
    msgBox(QStringLiteral("Lista de problemas gravada em %1.").arg(QDir::toNativeSeparators(path)), MsgIcon::Information);
}

ZORVA_REGISTER_SCREEN(frmDimob)

} // namespace zorva
