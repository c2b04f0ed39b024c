// Feed text as the network may deliver it: any bytes, cut anywhere. The
// assembler must hand on every character exactly once and in order, and the
// record path must never crash whatever the blocks hold.
#include "core/link/blockassembler.h"
#include "core/text/failure.h"
#include "core/text/text.h"

#include <cstdint>
#include <cstdlib>

using namespace zev;
using namespace zev::link;
using namespace zev::text;

static void handleBlock(const QString &block)
{
    for (const QString &record : splitBy(block, QLatin1Char('@'))) {
        const QStringList pieces = splitBy(record, QLatin1Char(':'));
        if (pieces.size() < 2)
            continue;
        try {
            toInt32(pieces.at(1));
        } catch (const Failure &) {
        }
        shortName(pieces.at(1));
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t chunk = 1 + data[0] % 64; // how the network cut the stream
    const QByteArray stream(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    BlockAssembler assembler;
    QString handedOn;
    for (qsizetype at = 0; at < stream.size(); at += qsizetype(chunk)) {
        for (const QString &block : assembler.feed(decodeWindows1252(stream.mid(at, qsizetype(chunk)))).blocks) {
            handedOn += block;
            handleBlock(block);
        }
    }
    const QString tail = assembler.takeHeld();
    handedOn += tail;
    handleBlock(tail);
    if (handedOn != decodeWindows1252(stream))
        std::abort();
    return 0;
}
