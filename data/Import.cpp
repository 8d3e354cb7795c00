#include "Import.h"

#include "Ansi.h"
#include "Globals.h"
#include "Lists.h"
#include "Misc.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

// One field of every record: its name and, in header order, the columns that
// carry that name. A later column overwrites an earlier one of the same name.
struct FieldSource {
    QString name;
    std::vector<qsizetype> columns;
};

// The fields in record key order, worked out once per file so that each record
// is built by appending instead of by searching.
std::vector<FieldSource> FieldsInKeyOrder(const TextList& columns)
{
    std::vector<FieldSource> fields;
    QHash<QString, size_t> fieldOfName;
    for (qsizetype k = 0; k < columns.size(); ++k) {
        const auto known = fieldOfName.constFind(columns[k]);
        if (known != fieldOfName.cend()) {
            fields[*known].columns.push_back(k);
        } else {
            fieldOfName.insert(columns[k], fields.size());
            fields.push_back(FieldSource{columns[k], {k}});
        }
    }
    std::sort(fields.begin(), fields.end(),
              [](const FieldSource& a, const FieldSource& b) { return a.name < b.name; });
    return fields;
}

// The fields of a record whose line reached its first k columns: their names in key
// order, and the column whose value each one takes.
struct Reach {
    QStringList names;
    std::vector<qsizetype> columns;
};

Reach ReachOfColumns(const std::vector<FieldSource>& fields, qsizetype k)
{
    Reach reach;
    for (const FieldSource& field : fields) {
        if (field.columns.front() >= k)
            continue;
        reach.names.append(field.name);
        reach.columns.push_back(*std::find_if(field.columns.rbegin(), field.columns.rend(),
                                              [&](qsizetype column) { return column < k; }));
    }
    return reach;
}

// Whether any character above code 32 is left in rest. The answer is kept, so a run
// of blank lines is scanned once and the import stays linear in the text's size.
class PrintableAhead {
public:
    bool in(QStringView rest)
    {
        if (next_ < rest.data()) {
            next_ = std::find_if(rest.begin(), rest.end(), [](QChar c) { return c.unicode() > 32; });
        }
        return next_ < rest.end();
    }

private:
    const QChar* next_ = nullptr;
};

// One allocation holds all values of a record: a large file's records stay small
// and quick to build.
RecordMap MakeRecord(const QStringList& names, const std::vector<QStringView>& values, qsizetype length)
{
    if (values.empty())
        return RecordMap::FromKeyOrder(names, {});
    if (length > RecordMap::MaxPackedLength) {
        QList<QString> separate;
        separate.reserve(static_cast<qsizetype>(values.size()));
        for (const QStringView value : values)
            separate.append(value.isEmpty() ? QString() : value.toString());
        return RecordMap::FromKeyOrder(names, std::move(separate));
    }
    const auto count = static_cast<qsizetype>(values.size());
    QString packed(count + length, Qt::Uninitialized);
    QChar* ends = packed.data();
    QChar* text = ends + count;
    qsizetype end = 0;
    for (const QStringView value : values) {
        std::copy(value.begin(), value.end(), text + end);
        end += value.size();
        *ends++ = QChar(static_cast<char16_t>(end));
    }
    return RecordMap::FromPacked(names, std::move(packed));
}

// A line up to its LF, trimmed like any line but for tabs: in a tab-separated file a
// tab at either end separates an empty value, and trimming it would move the
// values after it to the wrong columns.
QStringView TakeTabSeparatedLine(QStringView& rest)
{
    const qsizetype end = rest.indexOf(u'\n');
    QStringView line = end < 0 ? rest : rest.first(end);
    rest = end < 0 ? rest.last(0) : rest.sliced(end + 1);
    return TrimViewKeepingTabs(line);
}

}  // namespace

void ImportRecords(QString text)
{
    QStringView rest(text);
    // The byte order mark that Excel writes before "CSV UTF-8" text is no part of
    // the first column's name.
    if (rest.startsWith(QChar(0xFEFF)))
        rest = rest.sliced(1);

    // A header of names between tabs and without a comma makes a tab-separated file
    // (GBIF downloads, Darwin Core Archives); otherwise values are separated by commas.
    QStringView header = TakeTabSeparatedLine(rest);
    const bool tabs = header.contains(u'\t') && !header.contains(u',');
    if (!tabs)
        header = TrimView(header);
    const QStringView separator = tabs ? QStringView(u"\t") : QStringView(u",");
    const auto takeLine = [&] { return tabs ? TakeTabSeparatedLine(rest) : ExtractTrimmedField(rest, u"\n"); };

    // Every name of the header is a column, looked up once in the alias map.
    TextList columns;
    while (!header.isEmpty()) {
        AnsiString name = ToAnsi(ExtractTrimmedField(header, separator).toString());
        if (const AnsiString* term = HeaderAliases.find(name))
            name = *term;
        columns.push_back(FromAnsi(name));
    }

    const std::vector<FieldSource> fields = FieldsInKeyOrder(columns);
    // What a line reaching its first k columns gives, worked out once for each k, so
    // a line costs no more than its own values.
    std::vector<std::optional<Reach>> reaches(static_cast<size_t>(columns.size()) + 1);
    const auto reachOf = [&](qsizetype taken) -> const Reach& {
        std::optional<Reach>& reach = reaches[static_cast<size_t>(taken)];
        if (!reach)
            reach = ReachOfColumns(fields, taken);
        return *reach;
    };

    // Room for a record per line at once: growing a list of a hundred thousand
    // records step by step would copy it many times over.
    qsizetype lines = 1;
    for (qsizetype at = rest.indexOf(u'\n'); at >= 0; at = rest.indexOf(u'\n', at + 1))
        ++lines;
    AllRecords.reserve(AllRecords.size() + lines);

    std::vector<QStringView> values(static_cast<size_t>(columns.size()));
    std::vector<QStringView> fieldValues;
    fieldValues.reserve(fields.size());
    PrintableAhead printable;

    // The text after the header gives at least one record, an empty line one with no
    // fields; blank lines and line breaks at the end give none.
    do {
        QStringView line = takeLine();
        qsizetype taken = 0;
        // Values beyond the last column have no name to go under: they are dropped.
        while (!line.isEmpty() && taken < columns.size())
            values[static_cast<size_t>(taken++)] = ExtractTrimmedField(line, separator);

        const Reach& reach = reachOf(taken);
        fieldValues.clear();
        qsizetype length = 0;
        for (const qsizetype column : reach.columns) {
            fieldValues.push_back(values[static_cast<size_t>(column)]);
            length += fieldValues.back().size();
        }
        AllRecords.push_back(MakeRecord(reach.names, fieldValues, length));
    } while (printable.in(rest));
}
