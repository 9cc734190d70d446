#pragma once
// A thread of its own that keeps a reading connection open to the program's
// database between readings. The panel reads its blocks on two of these: a
// connection new to the server or to the file reads the same statements two
// or three times slower than one that has read them before, so a refresh
// reuses the connections its screen opened. Each job runs in the thread;
// what it reports goes back to the caller's thread.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QThread;

namespace zorva {

class Database;

class PanelReader : public QObject {
    Q_OBJECT
public:
    explicit PanelReader(QObject* parent = nullptr);
    ~PanelReader() override; // waits for the job under way

    // Runs `job` in the reader's thread on its connection to `path`, opened
    // on the first job (or again after a failed one). `job` gets nullptr and
    // the reason when the connection cannot be opened; it returns false when
    // a statement failed, so that the next job opens a new connection.
    // `done` runs afterwards in this object's thread.
    void run(const QString& path, std::function<bool(Database* db, const QString& why)> job,
             std::function<void()> done);

private:
    class Worker;
    QThread* m_thread = nullptr;
    Worker* m_worker = nullptr;
};

} // namespace zorva
