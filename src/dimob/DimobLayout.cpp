/*
 * Turns the field table into per-record layouts and fills fixed-width lines from them. The Layout
 * constructor builds each record through build(), which moves every field after the sequence
 * number by the chosen width, then keeps per record a name-to-position index and a default line.
 * builder() hands out a LineBuilder that starts from a copy of that default line and points into
 * the Layout's own vectors, so the Layout must outlive its builders. set() then overwrites one
 * field in place, formatted by its kind; line() does the same from a map of values.
 */
#include "dimob/DimobLayout.h"

#include <cstring>

namespace zorva::Dimob {

namespace {

// The table of the current layout (7-digit sequence numbers). kSeq marks the
// sequence number; every field after it starts (width - 7) columns later.
const QString kSeq = QStringLiteral("sequencia");

struct Row {
    const char* name;
    int start;
    int length;
    FieldKind kind;
};

using K = FieldKind;

const Row kHeader[] = {
    {"tipo", 1, 5, K::Alpha},
    {"reservado", 6, 369, K::Blank},
};

const Row kR01[] = {
    {"tipo", 1, 3, K::Alpha},
    {"cnpjDeclarante", 4, 14, K::Alpha},
    {"ano", 18, 4, K::Numeric},
    {"retificadora", 22, 1, K::Numeric},
    {"recibo", 23, 10, K::Numeric},
    {"situacaoEspecial", 33, 1, K::Numeric},
    {"dataSituacao", 34, 8, K::Date},
    {"codigoSituacao", 42, 2, K::Numeric},
    {"nome", 44, 60, K::Alpha},
    {"cpfResponsavel", 104, 11, K::Alpha},
    {"endereco", 115, 120, K::Alpha},
    {"uf", 235, 2, K::Alpha},
    {"municipio", 237, 4, K::Numeric},
    {"reservado", 241, 30, K::Blank},
};

// Lease: the twelve monthly groups (rent, commission, tax) are added between
// the contract date and the property type.
const Row kR02Head[] = {
    {"tipo", 1, 3, K::Alpha},
    {"cnpjDeclarante", 4, 14, K::Alpha},
    {"ano", 18, 4, K::Numeric},
    {"sequencia", 22, 7, K::Numeric},
    {"cpfCnpjLocador", 29, 14, K::Alpha},
    {"nomeLocador", 43, 60, K::Alpha},
    {"cpfCnpjLocatario", 103, 14, K::Alpha},
    {"nomeLocatario", 117, 60, K::Alpha},
    {"numeroContrato", 177, 6, K::Alpha},
    {"dataContrato", 183, 8, K::Date},
};
// Each month of a lease takes 42 columns from column 191: rent, commission and tax of 14 each, so
// month 12 starts at 191 + 42 × 11 = 653 and its tax ends at 694, just before tipoImovel at 695.
constexpr int kR02FirstMonth = 191;
constexpr int kMonthGroup = 42;
const Row kR02Tail[] = {
    {"tipoImovel", 695, 1, K::Alpha},
    {"enderecoImovel", 696, 60, K::Alpha},
    {"cep", 756, 8, K::Numeric},
    {"municipio", 764, 4, K::Numeric},
    {"reservado1", 768, 20, K::Blank},
    {"uf", 788, 2, K::Alpha},
    {"reservado2", 790, 10, K::Blank},
};

const Row kR04[] = {
    {"tipo", 1, 3, K::Alpha},
    {"cnpjDeclarante", 4, 14, K::Alpha},
    {"ano", 18, 4, K::Numeric},
    {"sequencia", 22, 7, K::Numeric},
    {"cpfCnpjComprador", 29, 14, K::Alpha},
    {"nomeComprador", 43, 60, K::Alpha},
    {"cpfCnpjVendedor", 103, 14, K::Alpha},
    {"nomeVendedor", 117, 60, K::Alpha},
    {"numeroContrato", 177, 6, K::Alpha},
    {"dataContrato", 183, 8, K::Date},
    {"valorVenda", 191, 14, K::Money},
    {"comissao", 205, 14, K::Money},
    {"tipoImovel", 219, 1, K::Alpha},
    {"enderecoImovel", 220, 60, K::Alpha},
    {"cep", 280, 8, K::Numeric},
    {"municipio", 288, 4, K::Numeric},
    {"reservado1", 292, 20, K::Blank},
    {"uf", 312, 2, K::Alpha},
    {"reservado2", 314, 10, K::Blank},
};

const Row kT9[] = {
    {"tipo", 1, 2, K::Alpha},
    {"reservado", 3, 100, K::Blank},
};

// Joins the parts in order into one record; the sequence field grows by shift and every later
// field starts shift columns later. With 5-digit numbers shift is -2, so sequencia stays at 22
// with length 5 and cpfCnpjLocador moves from 29 to 27; records without sequencia are unchanged.
// The length is the end of the last field, e.g. 790 + 10 - 1 = 799 for R02, so parts must not be
// empty.
RecordLayout build(Record kind, int shift, const std::initializer_list<std::pair<const Row*, size_t>>& parts)
{
    RecordLayout r;
    r.record = kind;
    bool afterSeq = false;
    for (const auto& [rows, n] : parts)
        for (size_t i = 0; i < n; ++i) {
            Field f{QString::fromLatin1(rows[i].name), rows[i].start, rows[i].length, rows[i].kind};
            if (afterSeq)
                f.start += shift;
            if (f.name == kSeq) {
                f.length += shift;
                afterSeq = true;
            }
            r.fields << f;
        }
    const Field& last = r.fields.last();
    r.length = last.start + last.length - 1;
    return r;
}

// A CEP typed "01310-100" is written as 01310100.
QString digitsOnly(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c.isDigit())
            out += c;
    return out;
}

// Tabs, line breaks and Unicode line and paragraph separators become blanks, so no text can break
// the fixed-width line.
QString cleanText(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return out;
}

} // namespace

const Field* RecordLayout::field(const QString& name) const
{
    for (const Field& f : fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

namespace {
// The monthly field names, made once: a year of leases asks for them 36 times a line.
QStringList monthNames(const char* stem)
{
    QStringList out;
    for (int m = 1; m <= 12; ++m)
        out << QString::fromLatin1(stem) + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    return out;
}
} // namespace

// A month outside 1..12 gives an empty name, which set() then ignores as unknown.
QString Layout::rentField(int month)
{
    static const QStringList names = monthNames("aluguel");
    return names.value(month - 1);
}
QString Layout::commissionField(int month)
{
    static const QStringList names = monthNames("comissao");
    return names.value(month - 1);
}
QString Layout::taxField(int month)
{
    static const QStringList names = monthNames("imposto");
    return names.value(month - 1);
}

Layout::Layout(int sequenceWidth) : m_sequenceWidth(sequenceWidth)
{
    // 0 for the current 7 digits, -2 for 5; build() applies it, so the static month rows below
    // serve every width.
    const int shift = sequenceWidth - kCurrentSequenceWidth;
    // The monthly groups of a lease, in the same form as the other rows.
    static const QVector<Row> months = [] {
        // Row holds only a const char*, so the names' Latin-1 bytes must live as long as the
        // static rows.
        static QList<QByteArray> names; // keeps the names' storage alive
        QVector<Row> out;
        for (int m = 1; m <= 12; ++m) {
            const int start = kR02FirstMonth + kMonthGroup * (m - 1);
            names << rentField(m).toLatin1() << commissionField(m).toLatin1() << taxField(m).toLatin1();
            const qsizetype n = names.size();
            out << Row{names.at(n - 3).constData(), start, 14, K::Money}
                << Row{names.at(n - 2).constData(), start + 14, 14, K::Money}
                << Row{names.at(n - 1).constData(), start + 28, 14, K::Money};
        }
        return out;
    }();
    // Appended in the order of the Record enum, because record(), builder() and the per-record
    // vectors are indexed by int(r).
    m_records << build(Record::Header, shift, {{kHeader, std::size(kHeader)}})
              << build(Record::R01, shift, {{kR01, std::size(kR01)}})
              << build(Record::R02, shift,
                       {{kR02Head, std::size(kR02Head)}, {months.constData(), size_t(months.size())},
                        {kR02Tail, std::size(kR02Tail)}})
              << build(Record::R04, shift, {{kR04, std::size(kR04)}})
              << build(Record::T9, shift, {{kT9, std::size(kT9)}});
    for (const RecordLayout& r : m_records) {
        QHash<QString, int> index;
        // Blanks everywhere, with zeros over numeric, money and date fields: the line every
        // builder starts from.
        QByteArray empty(r.length, ' ');
        for (int i = 0; i < r.fields.size(); ++i) {
            const Field& f = r.fields[i];
            index.insert(f.name, i);
            if (f.kind == FieldKind::Numeric || f.kind == FieldKind::Money || f.kind == FieldKind::Date)
                empty.replace(f.start - 1, f.length, QByteArray(f.length, '0'));
        }
        m_index << index;
        m_empty << empty;
    }
}

LineBuilder Layout::builder(Record r) const
{
    LineBuilder b;
    b.m_layout = &m_records[int(r)];
    b.m_index = &m_index[int(r)];
    b.m_line = m_empty[int(r)];
    return b;
}

void LineBuilder::set(const QString& name, const QVariant& v)
{
    // -1 for a name the record lacks, which is then skipped.
    const int i = m_index->value(name, -1);
    if (i < 0)
        return;
    const Field& f = m_layout->fields[i];
    char* at = m_line.data() + f.start - 1;
    // Right-aligned over the zeros already there.
    auto right = [&](const QByteArray& digits) {
        // An overflowing value keeps only its last digits; a shorter one leaves the zeros written
        // before it.
        const QByteArray d = digits.right(f.length);
        std::memcpy(at + f.length - d.size(), d.constData(), size_t(d.size()));
    };
    switch (f.kind) {
    case FieldKind::Blank: break;
    case FieldKind::Alpha: {
        std::memset(at, ' ', size_t(f.length));
        // Cut by characters before conversion, and each character becomes one Latin-1 byte ("?"
        // when it has none), so the text never runs past the field.
        const QByteArray text = cleanText(v.toString()).left(f.length).toLatin1();
        std::memcpy(at, text.constData(), size_t(text.size()));
        break;
    }
    case FieldKind::Numeric:
        std::memset(at, '0', size_t(f.length));
        right(digitsOnly(v.toString()).toLatin1());
        break;
    case FieldKind::Money:
        std::memset(at, '0', size_t(f.length));
        // A count of centavos: 1.234,56 gives 123456, written as 00000000123456 in 14 columns.
        right(QByteArray::number(Money::fromVariant(v).round2().units() / (Money::kScale / 100)));
        break;
    case FieldKind::Date: {
        const QDate d = v.toDate();
        if (d.isValid())
            std::memcpy(at, d.toString(QStringLiteral("ddMMyyyy")).toLatin1().constData(), 8);
        else
            std::memset(at, '0', size_t(f.length));
        break;
    }
    }
}

QByteArray Layout::line(Record r, const QHash<QString, QVariant>& values) const
{
    LineBuilder b = builder(r);
    // Order does not matter, since each set() writes only its own columns.
    for (auto it = values.begin(); it != values.end(); ++it)
        b.set(it.key(), it.value());
    return b.line();
}

} // namespace zorva::Dimob
