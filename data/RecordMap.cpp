/*
 * Stores a record as ascending names whose values are either one string each or packed into one
 * text, plus a sorted list of names that reads found missing. Lookups binary-search names_. read
 * only extends the missing-name list, through WithName so that records share it. operator[] first
 * calls unpack to fold that list in and give each value its own string. Equality treats a name
 * read missing like a name stored empty.
 */
#include "RecordMap.h"

#include <QHash>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// The list of names with one more name, made once for all records that read the
// same missing fields in the same order: printing reads the same names from every
// record, and a list of its own for each would grow memory with every page.
QStringList WithName(const QStringList& names, const QString& name)
{
    struct Widening {
        QStringList from;  // held, so that no other list takes its storage while the entry lasts
        QStringList to;
    };
    // Widenings already made, keyed by the added name; entries match by shared list storage, not
    // by content.
    static QHash<QString, std::vector<Widening>> made;
    static qsizetype count = 0;

    std::vector<Widening>& sameName = made[name];
    for (const Widening& widening : sameName) {
        if (widening.from.constData() == names.constData() || (widening.from.isEmpty() && names.isEmpty()))
            return widening.to;
    }
    // A bound on what is kept; the records keep their own references to the lists.
    if (++count > 4096) {
        made.clear();
        count = 1;
    }
    QStringList to = names;
    // Insert at the sorted position: names {"A","C"} with "B" give {"A","B","C"}.
    to.insert(std::lower_bound(to.cbegin(), to.cend(), name) - to.cbegin(), name);
    made[name].push_back(Widening{names, to});
    return to;
}

}  // namespace

// Index of the first name not less than name, or names_.size() when every name is less.
qsizetype RecordMap::lowerBound(const QString& name) const
{
    qsizetype low = 0;
    qsizetype high = names_.size();
    while (low < high) {
        const qsizetype mid = low + (high - low) / 2;
        // QString orders by UTF-16 code unit: ordinal and case-sensitive.
        if (names_.at(mid) < name)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

QStringView RecordMap::valueAt(qsizetype i) const
{
    if (!isPacked())
        return values_.at(i);
    const qsizetype count = names_.size();
    // The first count code units hold each value's end; value i runs from the previous end, or 0,
    // to its own. Names {"a","b"} with values "xy" and "z" pack as ends 2 and 3, then "xyz": value
    // 1 is sliced from 2+2 for 1 unit.
    const qsizetype begin = i == 0 ? 0 : packed_.at(i - 1).unicode();
    const qsizetype end = packed_.at(i).unicode();
    return QStringView(packed_).sliced(count + begin, end - begin);
}

QString RecordMap::valueCopy(qsizetype i) const
{
    if (!isPacked())
        return values_.at(i);
    const QStringView value = valueAt(i);
    // An empty value gives a null QString, allocating nothing.
    return value.isEmpty() ? QString() : value.toString();
}

bool RecordMap::hasEmptyName(const QString& name) const
{
    return std::binary_search(emptyNames_.cbegin(), emptyNames_.cend(), name);
}

void RecordMap::unpack()
{
    // Nothing to do once values are separate and no read-missing names remain.
    if (!isPacked() && emptyNames_.isEmpty())
        return;
    QStringList names;
    QList<QString> values;
    values.reserve(size());
    if (!emptyNames_.isEmpty())
        names.reserve(size());
    qsizetype e = 0;
    const auto takeEmptyNamesBefore = [&](const QString* name) {
        // Empty names are disjoint from names_, so taking them by order keeps names ascending; a
        // null name takes all that remain.
        for (; e < emptyNames_.size() && (!name || emptyNames_.at(e) < *name); ++e) {
            names.append(emptyNames_.at(e));
            values.append(QString());
        }
    };
    for (qsizetype i = 0; i < names_.size(); ++i) {
        if (!emptyNames_.isEmpty()) {
            takeEmptyNamesBefore(&names_.at(i));
            names.append(names_.at(i));
        }
        values.append(valueCopy(i));
    }
    if (!emptyNames_.isEmpty()) {
        takeEmptyNamesBefore(nullptr);
        names_ = std::move(names);
        emptyNames_ = QStringList();
    }
    values_ = std::move(values);
    packed_ = QString();
}

QString RecordMap::read(const QString& name)
{
    const qsizetype i = lowerBound(name);
    if (i < names_.size() && names_.at(i) == name)
        return valueCopy(i);
    // Only the missing-name list grows; names_, the values and the packed text stay as they are.
    if (!hasEmptyName(name))
        emptyNames_ = WithName(emptyNames_, name);
    return QString();
}

QString& RecordMap::operator[](const QString& name)
{
    // Unpacking first folds read-missing names into names_, so the insert below never duplicates
    // one, and fills values_ so its entries can be shifted.
    unpack();
    const qsizetype i = lowerBound(name);
    if (i == names_.size() || names_.at(i) != name) {
        names_.insert(i, name);
        values_.insert(i, QString());
    }
    return values_[i];
}

QString RecordMap::value(const QString& name) const
{
    const qsizetype i = lowerBound(name);
    if (i == names_.size() || names_.at(i) != name)
        return QString();
    return valueCopy(i);
}

bool RecordMap::contains(const QString& name) const
{
    const qsizetype i = lowerBound(name);
    // A name that was only read missing counts as present.
    return (i < names_.size() && names_.at(i) == name) || hasEmptyName(name);
}

void RecordMap::clear()
{
    names_.clear();
    values_.clear();
    packed_ = QString();
    emptyNames_.clear();
}

QStringList RecordMap::keys() const
{
    if (emptyNames_.isEmpty())
        return names_;
    QStringList keys;
    keys.reserve(size());
    // Both lists are ascending and disjoint, so merging yields every key in order.
    std::merge(names_.cbegin(), names_.cend(), emptyNames_.cbegin(), emptyNames_.cend(), std::back_inserter(keys));
    return keys;
}

RecordMap RecordMap::FromKeyOrder(QStringList names, QList<QString> values)
{
    Q_ASSERT(names.size() == values.size());
    Q_ASSERT(std::is_sorted(names.cbegin(), names.cend()));
    RecordMap record;
    record.names_ = std::move(names);
    record.values_ = std::move(values);
    return record;
}

RecordMap RecordMap::FromPacked(QStringList names, QString packed)
{
    Q_ASSERT(std::is_sorted(names.cbegin(), names.cend()));
    // No names give a plain empty record, whose null packed text means unpacked.
    if (names.isEmpty())
        return RecordMap();
    Q_ASSERT(packed.size() >= names.size());
    // The last end must equal the length of the values part.
    Q_ASSERT(packed.size() - names.size() == packed.at(names.size() - 1).unicode());
    RecordMap record;
    record.names_ = std::move(names);
    record.packed_ = std::move(packed);
    return record;
}

bool operator==(const RecordMap& a, const RecordMap& b)
{
    if (a.emptyNames_ != b.emptyNames_) {
        // A field read empty is the same as one stored empty.
        const QStringList keys = a.keys();
        if (keys != b.keys())
            return false;
        return std::all_of(keys.cbegin(), keys.cend(),
                           [&](const QString& key) { return a.value(key) == b.value(key); });
    }
    if (a.names_ != b.names_)
        return false;
    if (a.isPacked() && b.isPacked() && a.packed_ == b.packed_)
        return true;
    // Compares position by position, which also covers one record packed and the other not.
    for (qsizetype i = 0; i < a.names_.size(); ++i) {
        if (a.valueAt(i) != b.valueAt(i))
            return false;
    }
    return true;
}
