#pragma once

#include <functional>

class QWidget;

namespace kvoro {

class TSabCiselnik;

// The filter dialog of a list as the list drives it. The dialog belongs to the list, which
// creates it once and keeps it.
class ListFilter
{
public:
    virtual ~ListFilter() = default;
    virtual QWidget* filterWidget() = 0;
    // Before the list's first load: `done(true)` once the user confirmed a filter that applied,
    // `done(false)` when the dialog was left without one.
    virtual void showFirst(std::function<void(bool confirmed)> done) = 0;
    // "Přefiltrovat data": the dialog re-opens the list's data itself.
    virtual void showRefilter() = 0;
};

using ListFilterClass = std::function<ListFilter*(TSabCiselnik* list)>;

} // namespace kvoro
