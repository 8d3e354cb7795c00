#include "RecordMap.h"

#include <algorithm>
#include <utility>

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
    const qsizetype begin = i == 0 ? 0 : packed_.at(i - 1).unicode();
    const qsizetype end = packed_.at(i).unicode();
    return QStringView(packed_).sliced(count + begin, end - begin);
}

void RecordMap::unpack()
{
    if (!isPacked())
        return;
    QList<QString> values;
    values.reserve(names_.size());
    for (qsizetype i = 0; i < names_.size(); ++i) {
        const QStringView value = valueAt(i);
        values.append(value.isEmpty() ? QString() : value.toString());
    }
    values_ = std::move(values);
    packed_ = QString();
}

QString& RecordMap::operator[](const QString& name)
{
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
    if (!isPacked())
        return values_.at(i);
    const QStringView value = valueAt(i);
    return value.isEmpty() ? QString() : value.toString();
}

bool RecordMap::contains(const QString& name) const
{
    const qsizetype i = lowerBound(name);
    return i < names_.size() && names_.at(i) == name;
}

void RecordMap::clear()
{
    names_.clear();
    values_.clear();
    packed_ = QString();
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
    if (names.isEmpty())
        return RecordMap();
    Q_ASSERT(packed.size() >= names.size());
    Q_ASSERT(packed.size() - names.size() == packed.at(names.size() - 1).unicode());
    RecordMap record;
    record.names_ = std::move(names);
    record.packed_ = std::move(packed);
    return record;
}

bool operator==(const RecordMap& a, const RecordMap& b)
{
    if (a.names_ != b.names_)
        return false;
    if (a.isPacked() && b.isPacked() && a.packed_ == b.packed_)
        return true;
    for (qsizetype i = 0; i < a.names_.size(); ++i) {
        if (a.valueAt(i) != b.valueAt(i))
            return false;
    }
    return true;
}
