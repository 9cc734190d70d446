/*
 * Shows only the photos of the property whose code the context holds. Its form's photo controls go
 * to a PhotoPanelUi in the general variant, the panel's writing buttons are registered for the
 * access rights, and the photos load under a wait cursor.
 */
#include "properties/frmDadosFoto.h"

#include "ui_frmDadosFoto.h"

#include "common/Context.h"
#include "properties/PhotoPanelUi.h"
#include "shell/Shell.h"


namespace zorva {

frmDadosFoto::frmDadosFoto(QWidget* parent) : Screen(parent), ui(new Ui::frmDadosFoto)
{
    ui->setupUi(this);
    setPlacedTopLeft(true);
    setObjectName(QStringLiteral("frmDadosFoto"));
    setWindowTitle(QStringLiteral("Dados complementares do imóvel"));
    resize(6300 / 15, 6165 / 15);
    connect(ui->cmdRetornar, &QPushButton::clicked, this, &Screen::closeScreen);

    const PhotoPanelUi::Controls c{ui->picFoto,   ui->cmdFirst,   ui->cmdPrev,      ui->cmdNext,   ui->cmdLast,
                                   ui->cmdRemove, ui->cmdCaptura, ui->cdmGravaFoto, ui->cmdIncluir};
    m_photos = new PhotoPanelUi(this, c, FotoStore::Variant::Geral, ctx().gCdImovel);
    setWritingControls(m_photos->writingControls());
    // The wait cursor lasts until the constructor returns, so it covers the photo load.
    Shell::WaitCursor wait;
    m_photos->load();
}

frmDadosFoto::~frmDadosFoto() = default;


ZORVA_REGISTER_SCREEN(frmDadosFoto)

} // namespace zorva
