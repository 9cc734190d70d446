/*
 * Builds the SQL of a paged list and reads it for a grid. PagedQuery keeps the statement and its
 * order terms apart, and from them builds the whole statement, one page, the order turned round,
 * or a count. Lookups wrap a page that is already cut, as a subquery named K. PagedRows keeps the
 * rows of its last read in m_read and hands rows out of it. It runs a new page statement, forward
 * or from the list's end, only for rows outside that read.
 */
#include "data/PagedQuery.h"

#include "data/Database.h"

#include <algorithm>

namespace zorva {

namespace {

// Reads ahead stop doubling here: a few thousand rows a statement.
constexpr int kMaxChunk = 12800;

} // namespace

SortText SortText::parse(const QString& text)
{
    // simplified collapses the blanks, so "  nome   DESC " gives column nome and descending; a
    // missing second word gives ascending.
    const QStringList w = text.simplified().split(QLatin1Char(' '));
    return {w.value(0), w.value(1).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0};
}

void PagedQuery::sortBy(const OrderTerm& term)
{
    // Example: order [nome, id] and the term "data desc" give [data desc, nome, id]; a term on
    // NOME gives [NOME, id], because the old term on the same expression is dropped without regard
    // to case.
    QVector<OrderTerm> next{term};
    for (const OrderTerm& t : std::as_const(m_order))
        if (t.expr.compare(term.expr, Qt::CaseInsensitive) != 0)
            next << t;
    m_order = next;
}

QString PagedQuery::orderBy(bool postgres, bool outer) const
{
    QStringList parts;
    for (const OrderTerm& t : m_order) {
        // Outer terms keep only the part after the last dot, so A.cd_Imovel becomes K.cd_Imovel;
        // an expression without a dot follows "K." whole.
        QString e = outer ? QStringLiteral("K.") + t.expr.mid(t.expr.lastIndexOf(QLatin1Char('.')) + 1) : t.expr;
        if (t.folded)
            e = postgres ? QStringLiteral("LOWER(%1)").arg(e) : e + QStringLiteral(" COLLATE NOCASE");
        if (t.desc)
            e += QStringLiteral(" DESC");
        // PostgreSQL puts nulls last ascending; the lists always showed them first.
        if (postgres && t.nullable)
            e += t.desc ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
        parts << e;
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

Sql PagedQuery::withLookups(const Sql& inner, bool postgres) const
{
    return Sql(QStringLiteral("SELECT ") + m_lookupColumns + QStringLiteral(" FROM (") + inner.text
                   + QStringLiteral(") K ") + m_lookupJoins + orderBy(postgres, true),
               inner.binds);
}

Sql PagedQuery::statement(bool postgres) const
{
    if (!m_lookupColumns.isEmpty())
        return withLookups(m_select, postgres);
    Sql s = m_select;
    s.text += orderBy(postgres);
    return s;
}

Sql PagedQuery::page(bool postgres, int offset, int limit) const
{
    // Order, LIMIT and OFFSET go inside, so the page is cut from the narrow rows before the
    // lookups join it; withLookups then orders the joined rows again. A negative offset or limit
    // becomes 0.
    Sql s = m_select;
    s.text += orderBy(postgres);
    s.add(QStringLiteral(" LIMIT ? OFFSET ?"), {std::max(limit, 0), std::max(offset, 0)});
    return m_lookupColumns.isEmpty() ? s : withLookups(s, postgres);
}

PagedQuery PagedQuery::reversed() const
{
    PagedQuery r = *this;
    // Only the directions flip. orderBy then swaps NULLS FIRST and NULLS LAST along with them, so
    // nulls move to the other end just as the rows do.
    for (OrderTerm& t : r.m_order)
        t.desc = !t.desc;
    return r;
}

Sql PagedQuery::countStatement() const
{
    return Sql(QStringLiteral("SELECT COUNT(*) FROM (") + m_select.text + QStringLiteral(") AS PAGED_ROWS"),
               m_select.binds);
}

PagedRows::PagedRows(Database* db, PagedQuery query, Format format, Sql count)
    : m_db(db), m_query(std::move(query)), m_format(std::move(format)), m_count(std::move(count))
{
    if (m_count.isEmpty())
        m_count = m_query.countStatement();
}

int PagedRows::count()
{
    // -2 means not counted yet. Any other value, including -1 after a failure, is returned again
    // without running a statement.
    if (m_rows != -2)
        return m_rows;
    if (!m_db) {
        m_rows = -1;
        return m_rows;
    }
    bool ok = false;
    const QVariant v = m_db->scalar(m_count, &ok);
    ++m_statements;
    if (!ok) {
        m_error = m_db->lastError();
        m_rows = -1;
        return m_rows;
    }
    m_rows = v.toInt();
    return m_rows;
}

void PagedRows::forgetRead()
{
    m_read = RecordSet();
    m_readFirst = 0;
    m_readReversed = false;
}

int PagedRows::readFirst(int n)
{
    if (!m_db || n <= 0)
        return 0;
    RecordSet rs = m_db->query(m_query.page(m_db->isPostgres(), 0, n));
    ++m_statements;
    forgetRead();
    if (!rs.isValid()) {
        m_error = rs.error().isEmpty() ? m_db->lastError() : rs.error();
        return -1;
    }
    m_read = std::move(rs);
    // Onward reads double from n: after readFirst(100), reading on from row 100 takes 200 rows,
    // then 400, and so on up to kMaxChunk.
    m_nextChunk = n;
    const int read = m_read.recordCount();
    if (read < n)
        m_rows = read;
    return read;
}

bool PagedRows::fetch(int first, int n, std::vector<QStringList>& out)
{
    out.clear();
    if (!m_db || n <= 0 || first < 0)
        return n <= 0;
    const int readEnd = m_readFirst + m_read.recordCount();
    // Rows that lie wholly inside the held read cost no statement.
    if (first < m_readFirst || first + n > readEnd) {
        // Reading on from where the last read stopped: read further ahead,
        // twice as far each time; anywhere else: the page that holds the
        // rows asked for (and as many more as they need).
        const bool onward = first == readEnd && readEnd > 0;
        const int page = GridModel::kPageRows;
        const int start = onward ? first : first - first % page;
        const int want = onward ? std::min(std::max(m_nextChunk * 2, n), kMaxChunk)
                                : std::max(page, first + n - start);
        m_nextChunk = want;
        // Rows in the second half of a counted list are read from its end,
        // in the order turned round: the engine then passes over the rows
        // after them, not over every row before them.
        const bool fromEnd = !onward && m_rows > 0 && start > m_rows / 2;
        // Example: 1000 rows, start 900, want 200. endOffset is -100, so the reversed page has
        // offset 0 and limit 100: the last 100 rows, last row first. Without a count, m_rows is
        // not above 0 and the read goes forward.
        const int endOffset = fromEnd ? m_rows - (start + want) : 0;
        const Sql sql = fromEnd ? m_query.reversed().page(m_db->isPostgres(), std::max(endOffset, 0),
                                                         want + std::min(endOffset, 0))
                                : m_query.page(m_db->isPostgres(), start, want);
        RecordSet rs = m_db->query(sql);
        ++m_statements;
        if (!rs.isValid()) {
            m_error = rs.error().isEmpty() ? m_db->lastError() : rs.error();
            forgetRead();
            return false;
        }
        m_read = std::move(rs);
        m_readFirst = start;
        m_readReversed = fromEnd;
    }
    const int held = m_read.recordCount();
    const int to = std::min(first + n, m_readFirst + held);
    out.reserve(size_t(std::max(to - first, 0)));
    for (int r = first; r < to; ++r) {
        const int i = r - m_readFirst;
        // A reversed read is indexed from its end: with rows 900 to 999 held turned round, row 900
        // sits at position 99.
        m_read.setAbsolutePosition(m_readReversed ? held - 1 - i : i);
        out.push_back(m_format(m_read));
    }
    // True only when all n rows were handed over; fewer means the list ended before first + n.
    return int(out.size()) == n;
}

} // namespace zorva
