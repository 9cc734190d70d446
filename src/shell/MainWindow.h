#pragma once
// The main window `mdi`: menus, the status bar with `msg` and `hora`, and the
// area in which every screen opens.
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QMdiArea;
class QMenu;

namespace zorva {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // With autoStart, start-up runs when the window first becomes active.
    explicit MainWindow(bool autoStart = true, QWidget* parent = nullptr);
    ~MainWindow() override;

    QMdiArea* mdiArea() const { return m_area; }
    QLabel* msgPanel() const { return m_msg; }
    QLabel* horaPanel() const { return m_hora; }
    // Menu entries by object name ("mnuCadastro", "mnuCadProprietarios", ...).
    QAction* action(const QString& objectName) const;
    // "&Cadastro", "C&onsultas", "&Recibos", "R&elatórios".
    void setBusinessMenusEnabled(bool on);
    bool businessMenusEnabled() const;

    // Runs the start-up sequence (once); true when the login window was shown.
    bool runStartUp();
    bool startUpDone() const { return m_started; }

    void showHelpContents();

    bool eventFilter(QObject* watched, QEvent* e) override;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QAction* addEntry(QMenu* menu, const QString& objectName, const QString& caption, const QKeySequence& key,
                      const QString& screen, std::function<void()> sets, bool hourglass);
    void buildMenus();

    QMdiArea* m_area = nullptr;
    QLabel* m_msg = nullptr;
    QLabel* m_hora = nullptr;
    QList<QMenu*> m_business;
    QHash<QString, QAction*> m_actions;
    bool m_autoStart;
    bool m_started = false;
    bool m_startQueued = false;
    QPointer<QWidget> m_help;
};

} // namespace zorva
