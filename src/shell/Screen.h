#pragma once
// Base of every child screen: its name is its class name, closing it clears
// the status hint, and users who may only consult get no writing control.
#include <QList>
#include <QWidget>

namespace zorva {

class Screen : public QWidget {
    Q_OBJECT
public:
    explicit Screen(QWidget* parent = nullptr);

    // Writing buttons of the screen: hidden for a user of privilege "consulta".
    void setWritingControls(const QList<QWidget*>& controls);
    static bool mayWrite();
    // Closes the screen's window.
    void closeScreen();
    // Screens that open at the top left corner of the main window.
    void setPlacedTopLeft(bool on) { m_topLeft = on; }
    // Screens with a fixed border: no minimise and maximise buttons, and a
    // size that cannot be changed.
    void setFixedBorder(bool on) { m_fixedBorder = on; }
    // What the status panel shows while the pointer is over the screen's
    // background or over a control that has no hint of its own.
    QString backgroundHint() const { return m_backgroundHint; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // Hint " " when the pointer moves over the screen's background.
    QString m_backgroundHint = QStringLiteral(" ");

private:
    QList<QWidget*> m_writing;
    bool m_topLeft = false;
    bool m_fixedBorder = false;
    bool m_placed = false;
};

} // namespace zorva
