#pragma once

#include <QByteArray>

#include <vector>

namespace kvoro {

// The modules of a QR code: `size` × `size`, row by row, true where dark. The quiet zone around
// the symbol is not included.
struct QrMatrix
{
    int size = 0;
    std::vector<bool> dark;

    bool isNull() const { return size == 0; }
    bool at(int x, int y) const { return dark[size_t(y) * size_t(size) + size_t(x)]; }
};

// The text as a QR code with medium error correction (what payment codes use); a null matrix
// when it is empty or too long for any symbol.
QrMatrix encodeQr(const QByteArray& text);

} // namespace kvoro
