#pragma once
// The sorted list of client names of the client lookup: each entry's text is
// the name and its item data (Qt::UserRole) the client code. Entries are kept
// in list-box order (case and accents ignored, as a sorted list box compares).
// The names are kept as the UTF-8 bytes they are read as and made into texts
// only when shown: a lookup of every client shows a screenful of 100,000
// names. Order and search compare the bytes folded on the fly, character by
// character as the folded texts would compare, so that the search by typed
// beginning is a binary search instead of a pass over the whole list.
#include <QAbstractListModel>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

namespace zorva {

class RecordSet;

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
    void setEntries(const QVector<Entry>& entries);
    // The same from the rows of a statement: the code and the name columns.
    // Rows read in the list's order are taken as they come (one pass checks
    // the order).
    void setRows(const RecordSet& rows, int codeColumn, int nameColumn);
    int count() const { return int(m_items.size()); }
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
    struct Item {
        quint32 offset = 0; // of the name's bytes in m_bytes
        quint32 size = 0;
        int code = 0;
    };

    static QByteArrayView bytes(const QByteArray& arena, const Item& item);
    // Adds a name's bytes to `arena`; returns its item.
    static Item append(QByteArray& arena, QByteArrayView utf8, int code);
    static bool lessThan(const QByteArray& arena, const Item& a, const Item& b);
    // Puts the items in list order and makes them the list's entries.
    void adopt(QByteArray arena, std::vector<Item> items);
    bool matches(int row, const QString& typed) const;

    QByteArray m_bytes; // every name's UTF-8 bytes, one after the other
    std::vector<Item> m_items;
};

} // namespace zorva
