#pragma once

#include "Ansi.h"
#include "RecordMap.h"

#include <QString>

#include <initializer_list>
#include <map>
#include <vector>

// Records in the order appended. Appending stores a copy, also when the record
// appended is an element of the same list.
class RecordList {
public:
    qsizetype size() const { return static_cast<qsizetype>(items_.size()); }
    bool empty() const { return items_.empty(); }
    RecordMap& operator[](qsizetype i) { return items_[static_cast<size_t>(i)]; }
    const RecordMap& operator[](qsizetype i) const { return items_[static_cast<size_t>(i)]; }
    void push_back(const RecordMap& record);
    void push_back(RecordMap&& record);
    void reserve(qsizetype n) { items_.reserve(static_cast<size_t>(n)); }
    void clear() { items_.clear(); }

private:
    std::vector<RecordMap> items_;
};

// Texts in the order appended.
class TextList {
public:
    TextList() = default;
    TextList(std::initializer_list<QString> texts) : items_(texts) {}
    TextList& operator=(std::initializer_list<QString> texts)
    {
        items_.assign(texts);
        return *this;
    }

    qsizetype size() const { return static_cast<qsizetype>(items_.size()); }
    bool empty() const { return items_.empty(); }
    QString& operator[](qsizetype i) { return items_[static_cast<size_t>(i)]; }
    const QString& operator[](qsizetype i) const { return items_[static_cast<size_t>(i)]; }
    void push_back(const QString& text) { items_.push_back(text); }
    void clear() { items_.clear(); }

    // Index of the first element equal to text (ordinal comparison), or -1.
    qsizetype find(const QString& text) const;

private:
    std::vector<QString> items_;
};

// A fixed table of 8-bit names, built once.
class FieldNameTable {
public:
    FieldNameTable(std::initializer_list<const char*> names);
    qsizetype size() const { return static_cast<qsizetype>(names_.size()); }
    const AnsiString& operator[](qsizetype i) const { return names_[static_cast<size_t>(i)]; }

private:
    std::vector<AnsiString> names_;
};

// Column name declared in the configuration -> Darwin Core field name, both 8-bit,
// keys compared byte by byte.
class ColumnAliasMap {
public:
    AnsiString& operator[](const AnsiString& alias) { return map_[alias]; }
    // The term stored under alias, or nullptr.
    const AnsiString* find(const AnsiString& alias) const;
    qsizetype size() const { return static_cast<qsizetype>(map_.size()); }
    bool empty() const { return map_.empty(); }
    void clear() { map_.clear(); }

private:
    std::map<AnsiString, AnsiString> map_;
};
