/*
 * Maps window numbers to callbacks, so that a chosen person's code reaches the window that asked
 * for it.
 */
#include "personnel/core/PersonPicker.h"

#include <QHash>

namespace PersonPicker {

namespace {
QHash<int, FillData> &registry()
{
    // Created on first use, so registration does not depend on the initialization order of other
    // statics.
    static QHash<int, FillData> windows;
    return windows;
}
} // namespace

void registerWindow(int searchValue, FillData fillData)
{
    // An empty routine removes the entry instead of being stored.
    if (fillData)
        registry().insert(searchValue, std::move(fillData));
    else
        registry().remove(searchValue);
}

void unregisterWindow(int searchValue)
{
    registry().remove(searchValue);
}

bool isRegistered(int searchValue)
{
    return registry().contains(searchValue);
}

bool handBack(int searchValue, int personalCode)
{
    // A copy: the routine may register or unregister windows itself.
    const FillData fillData = registry().value(searchValue);
    if (!fillData)
        return false;
    fillData(personalCode);
    return true;
}

} // namespace PersonPicker
