/*
 * Encodes bytes into a QR module matrix with libqrencode, which picks the smallest version that
 * fits.
 */
#include "framework/report/QrCode.h"

#include <qrencode.h>

#include <memory>

namespace kvoro {

QrMatrix encodeQr(const QByteArray& text)
{
    QrMatrix matrix;
    // A zero byte would end the C string the encoder reads, so such text is refused.
    if (text.isEmpty() || text.contains('\0'))
        return matrix;
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeString(text.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1),
                                                               &QRcode_free);
    if (!code)
        return matrix;
    matrix.size = code->width;
    matrix.dark.resize(size_t(code->width) * size_t(code->width));
    // Bit 0 of each libqrencode module byte marks a dark module.
    for (size_t i = 0; i < matrix.dark.size(); ++i)
        matrix.dark[i] = code->data[i] & 1;
    return matrix;
}

} // namespace kvoro
