#include "clients/ClientListModel.h"

#include "data/RecordSet.h"

#include <algorithm>
#include <array>

namespace zorva {

namespace {

constexpr char16_t kTableEnd = 0x250; // Latin-1 and Latin Extended-A/B

// Case-folded base letter of each Latin character, computed once.
const std::array<char16_t, kTableEnd>& latinFold()
{
    static const std::array<char16_t, kTableEnd> table = [] {
        std::array<char16_t, kTableEnd> t{};
        for (char16_t c = 0; c < kTableEnd; ++c) {
            QChar f = QChar(c).toCaseFolded();
            if (f.unicode() < kTableEnd) {
                const QString d = QString(f).normalized(QString::NormalizationForm_D);
                if (!d.isEmpty())
                    f = d.at(0).toCaseFolded();
            }
            t[c] = f.unicode();
        }
        return t;
    }();
    return table;
}

using FoldTable = std::array<char16_t, kTableEnd>;

char16_t foldUnit(const FoldTable& table, char16_t c)
{
    if (c < kTableEnd)
        return table[c];
    QChar f = QChar(c).toCaseFolded();
    if (f.unicode() < kTableEnd)
        f = QChar(table[f.unicode()]);
    return f.unicode();
}

// The UTF-16 units of UTF-8 bytes, one at a time: what the text made of the
// bytes holds. A byte that does not begin a well-formed character reads as
// U+FFFD (names that another tool wrote into a SQLite file need not be UTF-8;
// their order is then only near the one of their text, but still one order).
class Units {
public:
    explicit Units(QByteArrayView bytes)
        : m_p(reinterpret_cast<const uchar*>(bytes.data())), m_end(m_p + bytes.size())
    {
    }
    bool atEnd() const { return m_low == 0 && m_p == m_end; }
    char16_t next()
    {
        if (m_low != 0) {
            const char16_t low = m_low;
            m_low = 0;
            return low;
        }
        const uchar lead = *m_p++;
        if (lead < 0x80)
            return lead;
        const int more = lead < 0xC2 ? -1 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF5 ? 3 : -1;
        if (more < 0 || m_end - m_p < more)
            return 0xFFFD;
        char32_t cp = lead & (0x3F >> more);
        for (int i = 0; i < more; ++i) {
            if ((m_p[i] & 0xC0) != 0x80)
                return 0xFFFD;
            cp = (cp << 6) | (m_p[i] & 0x3F);
        }
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return 0xFFFD;
        m_p += more;
        if (cp < 0x10000)
            return char16_t(cp);
        cp -= 0x10000;
        m_low = char16_t(0xDC00 | (cp & 0x3FF));
        return char16_t(0xD800 | (cp >> 10));
    }

private:
    const uchar* m_p;
    const uchar* m_end;
    char16_t m_low = 0;
};

// Two names compared as their texts compare, folded (as foldKey's texts) or
// as they are.
template <bool Folded>
int compareNames(QByteArrayView a, QByteArrayView b)
{
    const FoldTable& table = latinFold();
    // The bytes both names share read the same; the comparison starts at the
    // character that holds the first byte that differs.
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = std::mismatch(a.begin(), a.begin() + n, b.begin()).first - a.begin();
    while (i > 0 && i < n && (uchar(a[i]) & 0xC0) == 0x80)
        --i;
    for (; i < n; ++i) {
        const uchar x = uchar(a[i]);
        const uchar y = uchar(b[i]);
        if ((x | y) >= 0x80)
            break;
        const char16_t fx = Folded ? table[x] : x;
        const char16_t fy = Folded ? table[y] : y;
        if (fx != fy)
            return fx < fy ? -1 : 1;
    }
    // Every byte before i was a whole character in both names.
    Units ua(a.sliced(i));
    Units ub(b.sliced(i));
    while (!ua.atEnd() && !ub.atEnd()) {
        char16_t x = ua.next();
        char16_t y = ub.next();
        if (Folded) {
            x = foldUnit(table, x);
            y = foldUnit(table, y);
        }
        if (x != y)
            return x < y ? -1 : 1;
    }
    return ua.atEnd() ? (ub.atEnd() ? 0 : -1) : 1;
}

// A name's folded text against a folded `key`: below it, beginning with it
// (0), or above it.
int compareToPrefix(QByteArrayView name, QStringView key)
{
    const FoldTable& table = latinFold();
    Units units(name);
    for (const QChar k : key) {
        if (units.atEnd())
            return -1;
        const char16_t x = foldUnit(table, units.next());
        if (x != k.unicode())
            return x < k.unicode() ? -1 : 1;
    }
    return 0;
}

} // namespace

ClientListModel::ClientListModel(QObject* parent) : QAbstractListModel(parent) {}

QString ClientListModel::foldKey(const QString& text)
{
    const FoldTable& table = latinFold();
    QString out(text.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    const QChar* src = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i)
        dst[i] = QChar(foldUnit(table, src[i].unicode()));
    return out;
}

int ClientListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant ClientListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row());
    if (role == Qt::UserRole)
        return code(index.row());
    return {};
}

QByteArrayView ClientListModel::bytes(const QByteArray& arena, const Item& item)
{
    return QByteArrayView(arena.constData() + item.offset, qsizetype(item.size));
}

ClientListModel::Item ClientListModel::append(QByteArray& arena, QByteArrayView utf8, int code)
{
    const Item item{quint32(arena.size()), quint32(utf8.size()), code};
    arena.append(utf8);
    return item;
}

bool ClientListModel::lessThan(const QByteArray& arena, const Item& a, const Item& b)
{
    const QByteArrayView x = bytes(arena, a);
    const QByteArrayView y = bytes(arena, b);
    if (const int c = compareNames<true>(x, y))
        return c < 0;
    if (const int c = compareNames<false>(x, y))
        return c < 0;
    return a.code < b.code;
}

void ClientListModel::adopt(QByteArray arena, std::vector<Item> items)
{
    const auto before = [&arena](const Item& a, const Item& b) { return lessThan(arena, a, b); };
    // Rows read in the list's order are sorted already: one pass checks it.
    if (!std::is_sorted(items.begin(), items.end(), before))
        std::sort(items.begin(), items.end(), before);
    beginResetModel();
    m_bytes = std::move(arena);
    m_items = std::move(items);
    endResetModel();
}

void ClientListModel::setEntries(const QVector<Entry>& entries)
{
    QByteArray arena;
    std::vector<Item> items;
    items.reserve(size_t(entries.size()));
    for (const Entry& e : entries)
        items.push_back(append(arena, e.name.toUtf8(), e.code));
    adopt(std::move(arena), std::move(items));
}

void ClientListModel::setRows(const RecordSet& rows, int codeColumn, int nameColumn)
{
    const int n = rows.recordCount();
    // The names' bytes go into one block of their whole size.
    qsizetype size = 0;
    for (int row = 0; row < n; ++row) {
        QByteArrayView name;
        if (rows.utf8At(row, nameColumn, &name))
            size += name.size();
    }
    QByteArray arena;
    arena.reserve(size);
    std::vector<Item> items;
    items.reserve(size_t(n));
    for (int row = 0; row < n; ++row) {
        QByteArrayView name;
        QByteArray notText;
        if (!rows.utf8At(row, nameColumn, &name)) {
            notText = rows.valueAt(row, nameColumn).toString().toUtf8();
            name = notText;
        }
        items.push_back(append(arena, name, int(rows.integerAt(row, codeColumn))));
    }
    adopt(std::move(arena), std::move(items));
}

QString ClientListModel::text(int row) const
{
    return row >= 0 && row < count() ? QString::fromUtf8(bytes(m_bytes, m_items[size_t(row)])) : QString();
}

int ClientListModel::code(int row) const { return row >= 0 && row < count() ? m_items[size_t(row)].code : 0; }

QStringList ClientListModel::texts() const
{
    QStringList out;
    out.reserve(count());
    for (const Item& item : m_items)
        out << QString::fromUtf8(bytes(m_bytes, item));
    return out;
}

int ClientListModel::insertEntry(const QString& name, int code)
{
    const Item item = append(m_bytes, name.toUtf8(), code);
    // First position whose entry sorts after the new one.
    const auto at = std::upper_bound(m_items.begin(), m_items.end(), item,
                                     [this](const Item& a, const Item& b) { return lessThan(m_bytes, a, b); });
    const int row = int(at - m_items.begin());
    beginInsertRows(QModelIndex(), row, row);
    m_items.insert(m_items.begin() + row, item);
    endInsertRows();
    return row;
}

void ClientListModel::removeEntry(int row)
{
    if (row < 0 || row >= count())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_items.erase(m_items.begin() + row);
    endRemoveRows();
}

bool ClientListModel::matches(int row, const QString& typed) const
{
    return text(row).startsWith(typed, Qt::CaseInsensitive);
}

int ClientListModel::find(const QString& typed) const
{
    const int n = count();
    if (n == 0)
        return -1;
    // Every entry that begins with the typed text, case ignored, has a folded
    // text that begins with the typed text's folded text; those are one run.
    const QString key = foldKey(typed);
    const auto first = std::partition_point(m_items.begin(), m_items.end(), [&](const Item& item) {
        return compareToPrefix(bytes(m_bytes, item), key) < 0;
    });
    const auto last = std::partition_point(first, m_items.end(), [&](const Item& item) {
        return compareToPrefix(bytes(m_bytes, item), key) == 0;
    });
    const int lo = int(first - m_items.begin());
    const int hi = int(last - m_items.begin());
    // The search runs from the second entry to the end, then tries the first.
    for (int row = std::max(lo, 1); row < hi; ++row)
        if (matches(row, typed))
            return row;
    return matches(0, typed) ? 0 : -1;
}

} // namespace zorva
