#pragma once
// The photo panel shared by the sale details, the seasonal details and the
// photo screen: it drives the panel's controls (which live in each screen's
// form) over the photos of one property, read from the context when the
// screen opened.
#include "data/RecordSet.h"
#include "properties/FotoStore.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QPushButton;
class QTimer;
class QWidget;

namespace zorva {

class PhotoPanelUi : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QLabel* picFoto = nullptr;
        QPushButton* cmdFirst = nullptr;
        QPushButton* cmdPrev = nullptr;
        QPushButton* cmdNext = nullptr;
        QPushButton* cmdLast = nullptr;
        QPushButton* cmdRemove = nullptr;
        QPushButton* cmdCaptura = nullptr;
        QPushButton* cdmGravaFoto = nullptr;
        QPushButton* cmdIncluir = nullptr;
    };

    PhotoPanelUi(QWidget* screen, const Controls& c, FotoStore::Variant variant, int cdImovel);

    // Reads the photos again; the first (or the last) becomes current.
    enum class Show { First, Last };
    void load(Show which = Show::First);

    // The writing buttons, for the screen's access rights.
    QList<QWidget*> writingControls() const;
    int cdImovel() const { return m_cdImovel; }
    int photoCount() const { return m_rs.recordCount(); }
    bool adding() const { return m_adding; }
    QString chosenFile() const { return m_chosen; }
    // Code of the current photo, 0 when none.
    int currentCode() const;

    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void move(int how);
    void onIncluir();
    void onCaptura();
    void onGrava();
    void onRemove();
    // Shows the current photo; a file that cannot be read leads to the
    // missing-photo message and the file dialog.
    void showCurrent();
    bool showFile(const QString& path);
    void clearPicture();
    // Opens the file dialog; a readable picture becomes the chosen file and
    // is shown. Returns false when nothing usable was chosen.
    bool choose();

    QPointer<QWidget> m_screen;
    Controls m_c;
    FotoStore::Variant m_variant;
    int m_cdImovel = 0;
    RecordSet m_rs;
    bool m_adding = false;
    QString m_chosen;   // last file chosen in the dialog
    QString m_shown;    // file in the picture box
    QTimer* m_resize = nullptr;
};

} // namespace zorva
