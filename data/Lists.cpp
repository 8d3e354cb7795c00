#include "Lists.h"

#include <algorithm>
#include <utility>

namespace {

// When full, the storage grows by half its capacity.
void MakeRoomForOne(std::vector<RecordMap>& items)
{
    if (items.size() == items.capacity())
        items.reserve(items.capacity() + std::max<size_t>(items.capacity() / 2, 1));
}

}  // namespace

void RecordList::push_back(const RecordMap& record)
{
    // record may be an element of this list: copy it before the storage can move.
    RecordMap copy(record);
    MakeRoomForOne(items_);
    items_.push_back(std::move(copy));
}

void RecordList::push_back(RecordMap&& record)
{
    RecordMap taken(std::move(record));
    MakeRoomForOne(items_);
    items_.push_back(std::move(taken));
}

qsizetype TextList::find(const QString& text) const
{
    const auto it = std::find(items_.begin(), items_.end(), text);
    return it == items_.end() ? -1 : static_cast<qsizetype>(it - items_.begin());
}

FieldNameTable::FieldNameTable(std::initializer_list<const char*> names)
{
    names_.reserve(names.size());
    for (const char* name : names)
        names_.emplace_back(name);
}

const AnsiString* ColumnAliasMap::find(const AnsiString& alias) const
{
    const auto it = map_.find(alias);
    return it == map_.end() ? nullptr : &it->second;
}
