#pragma once
// The DIMOB import file's record layout, in one table: every field of every
// record with its start column, length and kind. A change of layout by the
// Receita is an edit of that table. The width of the sequence numbers is a
// parameter (7 digits in the current layout, 5 in the older one); the fields
// after a sequence number move with it.
#include "common/Money.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

namespace zorva::Dimob {

enum class FieldKind {
    Alpha,   // left-aligned, filled with blanks, cut at the length
    Numeric, // digits, right-aligned, filled with zeros
    Money,   // centavos, right-aligned, filled with zeros
    Date,    // DDMMAAAA; zeros when empty
    Blank,   // filler: blanks only
};

enum class Record { Header, R01, R02, R04, T9 };

struct Field {
    QString name;
    int start = 0;  // first column, counted from 1
    int length = 0;
    FieldKind kind = FieldKind::Alpha;
};

struct RecordLayout {
    Record record = Record::Header;
    int length = 0; // the line's length without CR LF
    QVector<Field> fields;
    const Field* field(const QString& name) const;
};

// One line being filled field by field; fields not set are blanks (Alpha)
// or zeros. Written straight into the line, so that a year of leases is
// formatted without a map per line.
class LineBuilder {
public:
    // Formats the value by the field's kind (see Layout::line); an unknown
    // name is ignored.
    void set(const QString& name, const QVariant& value);
    QByteArray line() const { return m_line; }

private:
    friend class Layout;
    const RecordLayout* m_layout = nullptr;
    const QHash<QString, int>* m_index = nullptr;
    QByteArray m_line;
};

class Layout {
public:
    static constexpr int kCurrentSequenceWidth = 7;
    explicit Layout(int sequenceWidth = kCurrentSequenceWidth);

    int sequenceWidth() const { return m_sequenceWidth; }
    const RecordLayout& record(Record r) const { return m_records[int(r)]; }

    // One line (without CR LF) in the file's code page, ISO-8859-1: each field
    // from `values` by name, formatted by its kind; fields not given are
    // blanks (Alpha) or zeros. Text that ISO-8859-1 cannot hold becomes "?";
    // line breaks and tabs become blanks.
    QByteArray line(Record r, const QHash<QString, QVariant>& values) const;
    LineBuilder builder(Record r) const;

    // Field names of the monthly groups of a lease, month 1..12.
    static QString rentField(int month);
    static QString commissionField(int month);
    static QString taxField(int month);

private:
    int m_sequenceWidth;
    QVector<RecordLayout> m_records;
    QVector<QHash<QString, int>> m_index; // per record: field name -> position in fields
    QVector<QByteArray> m_empty;          // per record: the line with no field set
};

} // namespace zorva::Dimob
