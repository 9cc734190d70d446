#include "panel/PanelReader.h"

#include "data/Database.h"

#include <QThread>

namespace zorva {

// Lives in the reader's thread, as its connection must.
class PanelReader::Worker : public QObject {
public:
    std::unique_ptr<Database> db;
    QString path;

    Database* connection(const QString& to, QString* why)
    {
        if (db && path == to)
            return db.get();
        db = std::make_unique<Database>();
        path = to;
        const OpenResult o = db->open(to);
        if (!o.ok()) {
            *why = o.detail.isEmpty() ? QString::number(o.errorNumber) : o.detail;
            db.reset();
            return nullptr;
        }
        return db.get();
    }
};

PanelReader::PanelReader(QObject* parent) : QObject(parent), m_thread(new QThread), m_worker(new Worker)
{
    m_worker->moveToThread(m_thread);
    m_thread->start();
}

PanelReader::~PanelReader()
{
    // The connection closes in its own thread, after the job under way.
    Worker* worker = m_worker;
    QMetaObject::invokeMethod(
        worker,
        [worker]() {
            worker->db.reset();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    m_thread->wait();
    delete m_thread;
    delete m_worker;
}

void PanelReader::run(const QString& path, std::function<bool(Database*, const QString&)> job, std::function<void()> done)
{
    // This object outlives the job: its destructor waits for the thread, and
    // a report posted to it meanwhile is dropped with it.
    Worker* worker = m_worker;
    PanelReader* self = this;
    QMetaObject::invokeMethod(
        worker,
        [worker, path, job = std::move(job), done = std::move(done), self]() {
            QString why;
            Database* db = worker->connection(path, &why);
            if (!job(db, why))
                worker->db.reset();
            QMetaObject::invokeMethod(self, done, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

} // namespace zorva
