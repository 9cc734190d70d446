/*
 * Drives the photo panel of a property screen. It browses a property's FOTO rows with four move
 * buttons, shows each file scaled to the picture box, lets the user choose a file, and adds,
 * replaces or removes rows through FotoStore. m_rs holds the loaded set, m_chosen the last file
 * picked, m_shown the file on display, and m_adding whether Novo was pressed and Incluir is
 * awaited. Each write first asks Screen::mayWrite and ends by rereading the set with load. The
 * variant decides the hints, whether a move drops a started addition, and whether Novo opens the
 * chooser at once.
 */
#include "properties/PhotoPanelUi.h"

#include "common/Context.h"
#include "common/Seams.h"
#include "data/Database.h"
#include "shell/Inputs.h"
#include "shell/Screen.h"
#include "shell/Shell.h"
#include "shell/StandardIcons.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace zorva {

namespace {
enum Move { First, Prev, Next, Last };

const QString kNovo = QStringLiteral("&Novo");
const QString kIncluir = QStringLiteral("&Incluir");
} // namespace

PhotoPanelUi::PhotoPanelUi(QWidget* screen, const Controls& c, FotoStore::Variant variant, int cdImovel)
    : QObject(screen), m_screen(screen), m_c(c), m_variant(variant), m_cdImovel(cdImovel)
{
    m_c.cmdFirst->setIcon(standardIcon(QStyle::SP_MediaSkipBackward));
    m_c.cmdPrev->setIcon(standardIcon(QStyle::SP_MediaSeekBackward));
    m_c.cmdNext->setIcon(standardIcon(QStyle::SP_MediaSeekForward));
    m_c.cmdLast->setIcon(standardIcon(QStyle::SP_MediaSkipForward));

    connect(m_c.cmdFirst, &QPushButton::clicked, this, [this]() { move(First); });
    connect(m_c.cmdPrev, &QPushButton::clicked, this, [this]() { move(Prev); });
    connect(m_c.cmdNext, &QPushButton::clicked, this, [this]() { move(Next); });
    connect(m_c.cmdLast, &QPushButton::clicked, this, [this]() { move(Last); });
    connect(m_c.cmdIncluir, &QPushButton::clicked, this, &PhotoPanelUi::onIncluir);
    connect(m_c.cmdCaptura, &QPushButton::clicked, this, &PhotoPanelUi::onCaptura);
    connect(m_c.cdmGravaFoto, &QPushButton::clicked, this, &PhotoPanelUi::onGrava);
    connect(m_c.cmdRemove, &QPushButton::clicked, this, &PhotoPanelUi::onRemove);

    if (m_variant == FotoStore::Variant::Venda) {
        Inputs::hint(m_c.cmdRemove, QStringLiteral("Remove a foto do imóvel"));
        Inputs::hint(m_c.cmdCaptura, QStringLiteral("Captura a foto para o imóvel"));
        Inputs::hint(m_c.cdmGravaFoto, QStringLiteral("Atualiza a foto no banco de dados"));
    }

    // A resized box shows the picture again at its new size (once the
    // resizing settles).
    m_resize = new QTimer(this);
    // Each Resize restarts this single-shot timer, so dragging the window rereads the file once,
    // 60 ms after the last resize. A failed reread keeps the old pixmap.
    m_resize->setSingleShot(true);
    m_resize->setInterval(60);
    connect(m_resize, &QTimer::timeout, this, [this]() {
        if (m_shown.isEmpty())
            return;
        const QImage img = FotoStore::loadScaled(m_shown, m_c.picFoto->contentsRect().size());
        if (!img.isNull())
            m_c.picFoto->setPixmap(QPixmap::fromImage(img));
    });
    m_c.picFoto->installEventFilter(this);
}

QList<QWidget*> PhotoPanelUi::writingControls() const
{
    return {m_c.cmdRemove, m_c.cmdCaptura, m_c.cdmGravaFoto, m_c.cmdIncluir};
}

int PhotoPanelUi::currentCode() const
{
    // Gives 0 without a current row; replace and remove get it only after hasCurrent was checked.
    return m_rs.hasCurrent() ? m_rs.intValue(QStringLiteral("cd_imovelfoto")) : 0;
}

bool PhotoPanelUi::eventFilter(QObject* o, QEvent* e)
{
    // Before any picture is shown, resizes start nothing. The filter never consumes the event.
    if (o == m_c.picFoto && e->type() == QEvent::Resize && !m_shown.isEmpty())
        m_resize->start();
    return QObject::eventFilter(o, e);
}

void PhotoPanelUi::load(Show which)
{
    Database* db = ctx().gBase;
    m_rs = db ? FotoStore::load(*db, m_cdImovel, m_variant) : RecordSet();
    // An empty set or missing database clears the picture and disables Captura and Atualizar.
    if (!m_rs.isValid() || m_rs.isEmpty()) {
        clearPicture();
        m_c.cmdCaptura->setEnabled(false);
        m_c.cdmGravaFoto->setEnabled(false);
        return;
    }
    // Show::Last is used after an addition. A new photo takes the highest code and the set is in
    // code order, so it is the last row.
    if (which == Show::Last)
        m_rs.moveLast();
    else
        m_rs.moveFirst();
    // Atualizar stays off until a new Captura.
    m_c.cdmGravaFoto->setEnabled(false);
    m_c.cmdCaptura->setEnabled(true);
    showCurrent();
}

void PhotoPanelUi::move(int how)
{
    if (m_rs.isEmpty())
        return;
    switch (how) {
    case First: m_rs.moveFirst(); break;
    case Prev:
        m_rs.movePrevious();
        // Clamping at bof and eof keeps Prev on the first row and Next on the last, so the set
        // always has a current row.
        if (m_rs.bof())
            m_rs.moveFirst();
        break;
    case Next:
        m_rs.moveNext();
        if (m_rs.eof())
            m_rs.moveLast();
        break;
    case Last: m_rs.moveLast(); break;
    }
    if (m_variant == FotoStore::Variant::Venda) {
        // On the sale screen a move abandons a started addition.
        m_adding = false;
        m_c.cmdIncluir->setText(kNovo);
    }
    showCurrent();
}

void PhotoPanelUi::clearPicture()
{
    m_shown.clear();
    m_c.picFoto->clear();
}

bool PhotoPanelUi::showFile(const QString& path)
{
    const QImage img = FotoStore::loadScaled(path, m_c.picFoto->contentsRect().size());
    if (img.isNull())
        return false;
    m_c.picFoto->setPixmap(QPixmap::fromImage(img));
    // m_shown changes only on success, so a file that fails to load leaves the previous picture
    // and path in place.
    m_shown = path;
    return true;
}

void PhotoPanelUi::showCurrent()
{
    if (!m_rs.hasCurrent())
        return;
    // The file name is the record's third column.
    const QString path = m_rs.value(2).toString();
    if (showFile(path))
        return;
    clearPicture();
    msgBox(FotoStore::kMsgNaoEncontrada);
    // Only shown: the user stores a replacement with Captura and Atualizar.
    choose();
}

bool PhotoPanelUi::choose()
{
    FileChooser* files = seams().files;
    // The chooser starts at the last chosen file, else at the current row's file, else with
    // nothing.
    const QString initial = !m_chosen.isEmpty() ? m_chosen : (m_rs.hasCurrent() ? m_rs.value(2).toString() : QString());
    const QString path = files ? files->openFile(FotoStore::kDialogCaption, initial, FotoStore::fileFilter()) : QString();
    if (path.isEmpty())
        return false; // cancelled: the previous choice stays
    // The readability test runs before showing, so an unreadable file never replaces the displayed
    // picture.
    if (!FotoStore::isReadableImage(path) || !showFile(path)) {
        msgBox(FotoStore::kMsgNaoImagem, MsgIcon::Exclamation);
        return false;
    }
    m_chosen = path;
    return true;
}

void PhotoPanelUi::onIncluir()
{
    if (!Screen::mayWrite())
        return;
    // Incluir works in two presses. The first switches the label to "&Incluir" and enables
    // Captura; on the sale screen it opens the chooser at once.
    if (!m_adding) {
        m_adding = true;
        m_c.cmdIncluir->setText(kIncluir);
        m_c.cmdCaptura->setEnabled(true);
        if (m_variant == FotoStore::Variant::Venda)
            choose();
        return;
    }
    // A file chosen earlier with Captura also satisfies this, since m_chosen keeps the last
    // choice.
    if (m_chosen.isEmpty()) {
        msgBox(FotoStore::kMsgSemArquivo, MsgIcon::Information);
        return;
    }
    // The addition ends before the write, so a failure also returns the button to "&Novo".
    m_adding = false;
    m_c.cmdIncluir->setText(kNovo);
    m_c.cmdCaptura->setEnabled(false);
    Database* db = ctx().gBase;
    if (!db || !FotoStore::add(*db, m_cdImovel, m_chosen)) {
        msgBox(FotoStore::kMsgProblema, MsgIcon::Exclamation);
        load();
        return;
    }
    load(Show::Last);
}

void PhotoPanelUi::onCaptura()
{
    if (!Screen::mayWrite())
        return;
    choose();
    // Atualizar is enabled outside an addition whatever choose returned, including a cancelled
    // chooser.
    if (!m_adding)
        m_c.cdmGravaFoto->setEnabled(true);
}

void PhotoPanelUi::onGrava()
{
    if (!Screen::mayWrite())
        return;
    if (!m_rs.hasCurrent())
        return;
    if (m_chosen.isEmpty()) {
        msgBox(FotoStore::kMsgSemArquivo, MsgIcon::Information);
        return;
    }
    Database* db = ctx().gBase;
    // The current row's file is replaced by the last chosen file. The set is reread whether the
    // write succeeded or not.
    if (!db || !FotoStore::replace(*db, currentCode(), m_chosen))
        msgBox(FotoStore::kMsgProblema, MsgIcon::Exclamation);
    load();
}

void PhotoPanelUi::onRemove()
{
    if (!Screen::mayWrite())
        return;
    if (!m_rs.hasCurrent())
        return;
    // Any answer other than Yes leaves the photo untouched.
    if (msgBox(FotoStore::kMsgRemove, MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    Database* db = ctx().gBase;
    if (!db || !FotoStore::remove(*db, currentCode()))
        msgBox(FotoStore::kMsgProblema, MsgIcon::Exclamation);
    load();
}

} // namespace zorva
