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

    // Field names of the monthly groups of a lease, month 1..12.
    static QString rentField(int month);
    static QString commissionField(int month);
    static QString taxField(int month);

private:
    int m_sequenceWidth;
    QVector<RecordLayout> m_records;
};

} // namespace zorva::Dimob
