/*
 * Keeps the default print-dialog factory in a function-local static, which is an empty
 * std::function until set.
 */
#include "framework/forms/ListPrinting.h"

namespace kvoro {

namespace {
std::function<QWidget*()>& factory()
{
    static std::function<QWidget*()> f;
    return f;
}
} // namespace

void setDefaultPrintDialog(std::function<QWidget*()> f)
{
    factory() = std::move(f);
}

const std::function<QWidget*()>& defaultPrintDialog()
{
    return factory();
}

} // namespace kvoro
