/*
 * Clamps and applies radio index writes, calling OnChanged then OnClick, and defines the
 * three-item Duplicates choice.
 */
#include "RadioChoice.h"

#include <algorithm>

void RadioChoice::SetItemIndex(int index)
{
    index = std::clamp(index, -1, std::max(count_ - 1, -1));
    if (index == index_)
        return;
    index_ = index;
    if (OnChanged)
        OnChanged(index_);
    if (OnClick)
        OnClick();
}

RadioChoice DuplicateChoice{3};
