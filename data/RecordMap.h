#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// One specimen record: field name to value, keys in ordinal (code unit) order.
// Copies share their storage until one of them changes, and are independent values.
class RecordMap {
public:
    // Reads a field by name. A missing field is inserted with an empty value first,
    // so a missing field reads as empty. The reference may also be written.
    QString& operator[](const QString& name);

    // Reads a field by name as operator[] does, a missing field inserted empty, but
    // by value: the record's values stay as they are stored, so reading every record
    // of a long list (printing) costs no memory beyond the names read.
    QString read(const QString& name);

    // Reads a field without inserting it.
    QString value(const QString& name) const;
    bool contains(const QString& name) const;

    qsizetype size() const { return names_.size() + emptyNames_.size(); }
    bool empty() const { return names_.isEmpty() && emptyNames_.isEmpty(); }
    void clear();

    // A record from field names already in key order, each once, and their values.
    static RecordMap FromKeyOrder(QStringList names, QList<QString> values);

    // The same with the values end to end in one text, the way the import builds
    // records: packed holds first, for each name, the end of its value as one code
    // unit (counted from the first value's start), then the values. The ends must
    // stay below 65536. Records of one file share their list of names.
    static RecordMap FromPacked(QStringList names, QString packed);
    static constexpr qsizetype MaxPackedLength = 0xFFFF;

    // Field names in key order (for tests and diagnostics; no label code walks a record).
    QStringList keys() const;

    friend bool operator==(const RecordMap& a, const RecordMap& b);

private:
    qsizetype lowerBound(const QString& name) const;
    bool isPacked() const { return !packed_.isNull(); }
    QStringView valueAt(qsizetype i) const;
    QString valueCopy(qsizetype i) const;
    bool hasEmptyName(const QString& name) const;
    // Gives each value a text of its own and each field a value, before a field is
    // handed out for writing.
    void unpack();

    // A record costs little more than its values: the names are shared, and an
    // imported record keeps all its values in one text until a field is written.
    QStringList names_;      // ascending by UTF-16 code unit
    QList<QString> values_;  // values_[i] belongs to names_[i]; empty while packed
    QString packed_;         // see FromPacked; null once unpacked
    // Fields that a read inserted empty, ascending, none of them in names_. Records
    // that had the same fields read share one list.
    QStringList emptyNames_;
};
