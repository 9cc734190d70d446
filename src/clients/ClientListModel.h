#pragma once
// The sorted list of client names of the client lookup: each entry's text is
// the name and its item data (Qt::UserRole) the client code. Entries are kept
// in list-box order (case and accents ignored, as a sorted list box compares),
// and a folded copy of every name lets the search by typed beginning find its
// entry with a binary search instead of a pass over the whole list.
#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

namespace zorva {

class ClientListModel : public QAbstractListModel {
    Q_OBJECT
public:
    struct Entry {
        QString name;
        int code = 0;
    };

    explicit ClientListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Replaces every entry at once (one reset, however many entries).
    void setEntries(QVector<Entry> entries);
    int count() const { return int(m_names.size()); }
    QString text(int row) const;
    int code(int row) const;
    QStringList texts() const;

    // Adds an entry at its sorted place; returns its row.
    int insertEntry(const QString& name, int code);
    void removeEntry(int row);

    // The entry whose text begins with `typed`, case ignored, searched from
    // the second entry to the end and then the first one; -1 when none does.
    int find(const QString& typed) const;

    // The sort key: case folded, accents of Latin letters dropped.
    static QString foldKey(const QString& text);

private:
    bool lessThan(const QString& keyA, const QString& nameA, int codeA, const QString& keyB, const QString& nameB,
                  int codeB) const;
    bool matches(int row, const QString& typed) const;

    std::vector<QString> m_names;
    std::vector<QString> m_keys;
    std::vector<int> m_codes;
};

} // namespace zorva
