// Picture bytes from the database are untrusted: decoding them must end in a
// picture or a Failure, never in a crash or an unbounded allocation.
#include "core/text/failure.h"
#include "core/picture/picturefiles.h"

#include <QCoreApplication>
#include <cstdint>

static const char *const kExtensions[] = {"bmp", "ico", "wmf", "emf", "jpg", "jpeg", "png", "gif"};

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv); // image format plugins are found through it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const char *extension = kExtensions[data[0] % std::size(kExtensions)];
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    try {
        zev::picture::decodePicture(bytes, QString::fromLatin1(extension));
    } catch (const zev::text::Failure &) {
    }
    return 0;
}
