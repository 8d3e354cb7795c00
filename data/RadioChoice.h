#pragma once

#include <functional>

// The item index of a radio group, without the widget. A write clamps the value to
// -1 .. count-1; when it changes, the group's click handler runs at once, before the
// write returns, and sees the new value. An unchanged write runs nothing.
class RadioChoice {
public:
    explicit RadioChoice(int itemCount, int initialIndex = 0)
        : count_(itemCount), index_(initialIndex) {}

    int ItemIndex() const { return index_; }
    void SetItemIndex(int index);
    int Count() const { return count_; }

    std::function<void()> OnClick;
    // Told after every change, before OnClick: lets a widget show the new selection.
    std::function<void(int)> OnChanged;

private:
    int count_;
    int index_;
};

// The Duplicates choice: 0 "All Labels", 1 "No Duplicates", 2 "Only Duplicates".
// The main window's DuplicateRadio shows this object.
extern RadioChoice DuplicateChoice;
