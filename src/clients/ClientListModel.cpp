#include "clients/ClientListModel.h"

#include <algorithm>
#include <array>
#include <numeric>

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

} // namespace

ClientListModel::ClientListModel(QObject* parent) : QAbstractListModel(parent) {}

QString ClientListModel::foldKey(const QString& text)
{
    const auto& table = latinFold();
    QString out(text.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    const QChar* src = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = src[i].unicode();
        if (c < kTableEnd) {
            dst[i] = QChar(table[c]);
        } else {
            QChar f = src[i].toCaseFolded();
            if (f.unicode() < kTableEnd)
                f = QChar(table[f.unicode()]);
            dst[i] = f;
        }
    }
    return out;
}

int ClientListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant ClientListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    if (role == Qt::DisplayRole)
        return m_names[size_t(index.row())];
    if (role == Qt::UserRole)
        return m_codes[size_t(index.row())];
    return {};
}

bool ClientListModel::lessThan(const QString& keyA, const QString& nameA, int codeA, const QString& keyB,
                               const QString& nameB, int codeB) const
{
    if (const int c = QString::compare(keyA, keyB, Qt::CaseSensitive))
        return c < 0;
    if (const int c = QString::compare(nameA, nameB, Qt::CaseSensitive))
        return c < 0;
    return codeA < codeB;
}

void ClientListModel::setEntries(QVector<Entry> entries)
{
    const size_t n = size_t(entries.size());
    std::vector<QString> keys(n);
    for (size_t i = 0; i < n; ++i)
        keys[i] = foldKey(entries[qsizetype(i)].name);
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    const auto before = [&](int a, int b) {
        return lessThan(keys[size_t(a)], entries[a].name, entries[a].code, keys[size_t(b)], entries[b].name,
                        entries[b].code);
    };
    // Entries read in the folded order are sorted already: one pass checks it.
    if (!std::is_sorted(order.begin(), order.end(), before))
        std::sort(order.begin(), order.end(), before);

    beginResetModel();
    m_names.clear();
    m_keys.clear();
    m_codes.clear();
    m_names.reserve(n);
    m_keys.reserve(n);
    m_codes.reserve(n);
    for (int i : order) {
        m_names.push_back(std::move(entries[i].name));
        m_keys.push_back(std::move(keys[size_t(i)]));
        m_codes.push_back(entries[i].code);
    }
    endResetModel();
}

QString ClientListModel::text(int row) const
{
    return row >= 0 && row < count() ? m_names[size_t(row)] : QString();
}

int ClientListModel::code(int row) const { return row >= 0 && row < count() ? m_codes[size_t(row)] : 0; }

QStringList ClientListModel::texts() const
{
    QStringList out;
    out.reserve(count());
    for (const QString& s : m_names)
        out << s;
    return out;
}

int ClientListModel::insertEntry(const QString& name, int code)
{
    const QString key = foldKey(name);
    // First position whose entry sorts after the new one.
    size_t lo = 0, hi = m_names.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (lessThan(key, name, code, m_keys[mid], m_names[mid], m_codes[mid]))
            hi = mid;
        else
            lo = mid + 1;
    }
    const int row = int(lo);
    beginInsertRows(QModelIndex(), row, row);
    m_names.insert(m_names.begin() + row, name);
    m_keys.insert(m_keys.begin() + row, key);
    m_codes.insert(m_codes.begin() + row, code);
    endInsertRows();
    return row;
}

void ClientListModel::removeEntry(int row)
{
    if (row < 0 || row >= count())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_names.erase(m_names.begin() + row);
    m_keys.erase(m_keys.begin() + row);
    m_codes.erase(m_codes.begin() + row);
    endRemoveRows();
}

bool ClientListModel::matches(int row, const QString& typed) const
{
    return m_names[size_t(row)].startsWith(typed, Qt::CaseInsensitive);
}

int ClientListModel::find(const QString& typed) const
{
    const int n = count();
    if (n == 0)
        return -1;
    // Every entry that begins with the typed text, case ignored, has a key
    // that begins with the typed text's key; those keys are one run.
    const QString key = foldKey(typed);
    const auto first = std::lower_bound(m_keys.begin(), m_keys.end(), key);
    const auto last = std::partition_point(first, m_keys.end(), [&key](const QString& k) { return k.startsWith(key); });
    const int lo = int(first - m_keys.begin());
    const int hi = int(last - m_keys.begin());
    // The search runs from the second entry to the end, then tries the first.
    for (int row = std::max(lo, 1); row < hi; ++row)
        if (matches(row, typed))
            return row;
    return matches(0, typed) ? 0 : -1;
}

} // namespace zorva
