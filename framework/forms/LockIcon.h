#pragma once

#include <QIcon>

namespace kvoro {

// The lock that locked rows of the document lists show before their number.
QIcon lockIcon();

} // namespace kvoro
