// WMF is drawn by libwmf's own raster device, EMF by libemf2svg and Qt SVG.
// Neither library was written for hostile bytes, so each file is walked here
// first: the libraries only see whole records inside the file, a frame within
// the size limit and, for EMF, records that pass libUEMF's own checks.
#include "core/picture/metafile.h"

#include <QGuiApplication>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>
#include <QTransform>
#include <QtMath>
#include <QtEndian>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <optional>

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <libwmf/ipa.h>
#include <uemf.h>
#include <uemf_safe.h>

namespace zev::picture {

namespace {

constexpr double kScreenDpi = 96;
// Drawing time and the memory of the SVG route grow with the records; real
// logos and charts stay well below (the largest seen held 80000).
constexpr qsizetype kMostRecords = 150'000;

// Neither library promises to be reentrant (libwmf keeps a font cache).
QMutex &libraryLock()
{
    static QMutex lock;
    return lock;
}

template<typename T>
T readLe(const char *at)
{
    return qFromLittleEndian<T>(at);
}

qint64 limitBytes(int limitMb)
{
    return qint64(limitMb) << 20;
}

// Whole pixels for a positive size, at least one each way.
std::optional<QSize> pixelSize(double width, double height)
{
    constexpr double kLargest = 1 << 24;
    if (!(width > 0 && height > 0 && width < kLargest && height < kLargest))
        return {};
    return QSize(qMax(1, qRound(width)), qMax(1, qRound(height)));
}

// The picture's size on screen, when it fits the limit as 32-bit pixels.
std::optional<QSize> screenSize(double width, double height, int limitMb)
{
    const auto size = pixelSize(width, height);
    if (!size || qint64(size->width()) * size->height() * 4 > limitBytes(limitMb))
        return {};
    return size;
}

// ---- EMF: libemf2svg writes SVG, Qt SVG draws it.

// Bytes past the end that libemf2svg may peek at while deciding it is done.
constexpr qsizetype kEmfPadding = 16;
// libemf2svg gives up on the whole file at a bitmap with a longer side.
constexpr qint64 kLargestBitmapSide = 4096;

// Kinds that libUEMF has no check for, and bitmap kinds that libemf2svg does
// not draw (their mask offsets would go unchecked): left out.
constexpr quint32 kUncheckedEmfTypes[] = {
    U_EMR_UNDEF69, U_EMR_POLYTEXTOUTA, U_EMR_POLYTEXTOUTW, U_EMR_GLSRECORD, U_EMR_GLSBOUNDEDRECORD,
    U_EMR_DRAWESCAPE, U_EMR_EXTESCAPE, U_EMR_UNDEF107, U_EMR_FORCEUFIMAPPING, U_EMR_NAMEDESCAPE,
    U_EMR_COLORCORRECTPALETTE, U_EMR_SETICMPROFILEA, U_EMR_SETICMPROFILEW, U_EMR_UNDEF117,
    U_EMR_SETLINKEDUFIS, U_EMR_SETTEXTJUSTIFICATION, U_EMR_COLORMATCHTOTARGETW,
    U_EMR_MASKBLT, U_EMR_PLGBLT, U_EMR_SETDIBITSTODEVICE, U_EMR_TRANSPARENTBLT,
};

// Where a record that carries a bitmap keeps its header and bits.
struct EmfBitmapFields
{
    quint32 type;
    size_t offBmi, cbBmi, offBits, cbBits;
};

template<typename Record>
constexpr EmfBitmapFields sourceBitmap(quint32 type)
{
    return {type, offsetof(Record, offBmiSrc), offsetof(Record, cbBmiSrc), offsetof(Record, offBitsSrc), offsetof(Record, cbBitsSrc)};
}

template<typename Record>
constexpr EmfBitmapFields objectBitmap(quint32 type)
{
    return {type, offsetof(Record, offBmi), offsetof(Record, cbBmi), offsetof(Record, offBits), offsetof(Record, cbBits)};
}

constexpr EmfBitmapFields kEmfBitmaps[] = {
    sourceBitmap<U_EMRBITBLT>(U_EMR_BITBLT),
    sourceBitmap<U_EMRSTRETCHBLT>(U_EMR_STRETCHBLT),
    sourceBitmap<U_EMRSTRETCHDIBITS>(U_EMR_STRETCHDIBITS),
    sourceBitmap<U_EMRALPHABLEND>(U_EMR_ALPHABLEND),
    objectBitmap<U_EMRCREATEMONOBRUSH>(U_EMR_CREATEMONOBRUSH),
    objectBitmap<U_EMRCREATEDIBPATTERNBRUSHPT>(U_EMR_CREATEDIBPATTERNBRUSHPT),
    objectBitmap<U_EMREXTCREATEPEN>(U_EMR_EXTCREATEPEN),
};

// The parts of a record that carries a bitmap lie inside it. libUEMF adds
// offset and size in 32 bits, where a crafted pair wraps around.
bool bitmapInside(const char *record, quint32 size, const EmfBitmapFields &fields)
{
    if (size < fields.cbBits + 4)
        return false;
    const auto inside = [&](size_t offField, size_t cbField) {
        return quint64(readLe<quint32>(record + offField)) + readLe<quint32>(record + cbField) <= size;
    };
    return inside(fields.offBmi, fields.cbBmi) && inside(fields.offBits, fields.cbBits);
}

// A bitmap libemf2svg can draw, paid for out of the pixels still allowed.
bool bitmapAffordable(const char *record, const EmfBitmapFields &fields, qint64 &pixelsLeft)
{
    if (readLe<quint32>(record + fields.cbBmi) == 0)
        return true; // the record draws without a bitmap
    if (readLe<quint32>(record + fields.cbBmi) < sizeof(U_BITMAPINFOHEADER))
        return false;
    const char *header = record + readLe<quint32>(record + fields.offBmi);
    const qint64 width = qAbs(qint64(readLe<qint32>(header + offsetof(U_BITMAPINFOHEADER, biWidth))));
    const qint64 height = qAbs(qint64(readLe<qint32>(header + offsetof(U_BITMAPINFOHEADER, biHeight))));
    if (width > kLargestBitmapSide || height > kLargestBitmapSide)
        return false;
    pixelsLeft -= width * height;
    return pixelsLeft >= 0;
}

// For text written by glyph number libemf2svg finds the font file through
// fontconfig and then shuts fontconfig down under the program's own text
// (which aborted a long run), and it reads past its glyph table for numbers
// the font lacks: such text is left out.
bool glyphNumberText(const char *record, quint32 type)
{
    return (type == U_EMR_EXTTEXTOUTA || type == U_EMR_EXTTEXTOUTW)
        && readLe<quint32>(record + offsetof(U_EMREXTTEXTOUTW, emrtext) + offsetof(U_EMRTEXT, fOptions)) & U_ETO_GLYPH_INDEX;
}

bool emfRecordDrawable(const char *record, quint32 type, quint32 size, qint64 &bitmapPixelsLeft)
{
    if (type < U_EMR_MIN || type > U_EMR_MAX || type == U_EMR_HEADER || std::ranges::find(kUncheckedEmfTypes, type) != std::end(kUncheckedEmfTypes))
        return false;
    const auto bitmap = std::ranges::find(kEmfBitmaps, type, &EmfBitmapFields::type);
    if (bitmap == std::end(kEmfBitmaps))
        return U_emf_record_safe(record) && !glyphNumberText(record, type);
    return bitmapInside(record, size, *bitmap) && U_emf_record_safe(record) && bitmapAffordable(record, *bitmap, bitmapPixelsLeft);
}

// The header and the records up to the end-of-file record, less those the
// renderer must not see. Empty when a record runs past the end of the bytes,
// the end-of-file record is missing or there are too many records.
QByteArray drawableEmfRecords(const QByteArray &bytes, qint64 bitmapPixels)
{
    QByteArray kept;
    kept.reserve(bytes.size() + kEmfPadding);
    for (qsizetype at = 0, count = 0; at + 8 <= bytes.size() && count < kMostRecords; ++count) {
        const char *record = bytes.constData() + at;
        const quint32 type = readLe<quint32>(record), size = readLe<quint32>(record + 4);
        if (size < 8 || size % 4 || size > quint64(bytes.size() - at))
            return {};
        if (at == 0 || type == U_EMR_EOF || emfRecordDrawable(record, type, size, bitmapPixels))
            kept.append(record, size);
        if (type == U_EMR_EOF)
            return kept;
        at += size;
    }
    return {};
}

struct EmfFrame
{
    QSize screen;   // pixels at 96 dpi
    QSize device;   // pixels of the reference device
    QPoint origin;  // top left on the reference device
};

std::optional<EmfFrame> emfFrame(const QByteArray &bytes, int limitMb)
{
    if (bytes.size() < qsizetype(U_SIZE_EMRHEADER_MIN))
        return {};
    const char *header = bytes.constData();
    const auto field = [header](size_t offset) { return qint64(readLe<qint32>(header + offset)); };
    if (readLe<quint32>(header) != U_EMR_HEADER || readLe<quint32>(header + 4) < U_SIZE_EMRHEADER_MIN
        || readLe<quint32>(header + offsetof(U_EMRHEADER, dSignature)) != U_ENHMETA_SIGNATURE)
        return {};
    const size_t frame = offsetof(U_EMRHEADER, rclFrame);
    const qint64 left = field(frame), top = field(frame + 4), width = field(frame + 8) - left, height = field(frame + 12) - top;
    const qint64 devicePixelsX = field(offsetof(U_EMRHEADER, szlDevice)), devicePixelsY = field(offsetof(U_EMRHEADER, szlDevice) + 4);
    const qint64 deviceMmX = field(offsetof(U_EMRHEADER, szlMillimeters)), deviceMmY = field(offsetof(U_EMRHEADER, szlMillimeters) + 4);
    if (devicePixelsX <= 0 || devicePixelsY <= 0 || deviceMmX <= 0 || deviceMmY <= 0)
        return {};
    // The frame is in hundredths of a millimetre.
    const auto screen = screenSize(width * kScreenDpi / 2540, height * kScreenDpi / 2540, limitMb);
    if (!screen)
        return {};
    const double scaleX = double(devicePixelsX) / (deviceMmX * 100), scaleY = double(devicePixelsY) / (deviceMmY * 100);
    const auto device = pixelSize(width * scaleX, height * scaleY);
    if (!device)
        return {};
    return EmfFrame{*screen, *device, QPoint(qRound(left * scaleX), qRound(top * scaleY))};
}

QImage renderSvg(const QByteArray &svg, const QSizeF &viewBox, QSize size)
{
    // Qt lays text out only in a GUI application and stops any other process
    // that tries; every program here is one.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    renderer.setViewBox(QRectF(QPointF(), viewBox));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(), QSizeF(size)));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage decodeEmf(const QByteArray &bytes, int limitMb)
{
    const auto frame = emfFrame(bytes, limitMb);
    if (!frame)
        return {};
    QByteArray records = drawableEmfRecords(bytes, limitBytes(limitMb) / 4);
    if (records.isEmpty())
        return {};
    // libemf2svg places the picture by the header's bounds: make them the frame.
    const qint32 bounds[] = {frame->origin.x(), frame->origin.y(), frame->origin.x() + frame->device.width(),
                             frame->origin.y() + frame->device.height()};
    for (int i = 0; i < 4; ++i)
        qToLittleEndian(bounds[i], records.data() + offsetof(U_EMRHEADER, rclBounds) + 4 * i);
    const qsizetype length = records.size();
    records.append(kEmfPadding, '\0');

    generatorOptions options{};
    options.svgDelimiter = true;
    char *svg = nullptr;
    size_t svgLength = 0;
    const int converted = emf2svg(records.data(), size_t(length), &svg, &svgLength, &options);
    const QByteArray document(svg, qsizetype(svgLength));
    std::free(svg);
    if (!converted)
        return {};
    return renderSvg(document, frame->device, frame->screen);
}

// ---- WMF: libwmf plays the records on its gd raster device.

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr qsizetype kPlaceableSize = 22, kHeaderSize = 18;
// Leave out at most this many records that libwmf refuses before giving up
// (each costs another scan of the whole file).
constexpr int kMostRefusedRecords = 4;

enum WmfFunction : quint16 {
    kEof = 0x0000,
    kSetMapMode = 0x0103,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kSetViewportOrg = 0x020D,
    kSetViewportExt = 0x020E,
};

struct WmfRecord
{
    qsizetype offset;
    qsizetype size; // bytes
    quint16 function;
};

struct Wmf
{
    QByteArray bytes;
    QRectF box; // the placeable header's, in logical units
    int unitsPerInch;
    QList<WmfRecord> records; // the last is the end-of-file record
};

// A placeable metafile, walked to its end-of-file record; nothing when it is
// not one, is cut short or has too many records.
std::optional<Wmf> readWmf(const QByteArray &bytes)
{
    if (bytes.size() < kPlaceableSize + kHeaderSize || readLe<quint32>(bytes.constData()) != kPlaceableKey)
        return {};
    const char *placeable = bytes.constData(), *header = placeable + kPlaceableSize;
    const auto word = [placeable](qsizetype at) { return readLe<qint16>(placeable + at); };
    Wmf wmf{bytes, QRectF(QPointF(word(6), word(8)), QPointF(word(10), word(12))), readLe<quint16>(placeable + 14), {}};
    if (wmf.unitsPerInch == 0 || readLe<quint16>(header + 2) != kHeaderSize / 2)
        return {};
    for (qsizetype at = kPlaceableSize + kHeaderSize; at + 6 <= bytes.size() && wmf.records.size() < kMostRecords;) {
        const quint64 size = quint64(readLe<quint32>(bytes.constData() + at)) * 2;
        if (size < 6 || size > quint64(bytes.size() - at))
            return {};
        wmf.records.append({at, qsizetype(size), readLe<quint16>(bytes.constData() + at + 4)});
        if (wmf.records.last().function == kEof)
            return wmf;
        at += qsizetype(size);
    }
    return {};
}

// The metafile with only the chosen records, its header's sizes made true
// (libwmf sizes its buffers by them).
QByteArray wmfWith(const Wmf &wmf, const QList<WmfRecord> &records)
{
    QByteArray out = wmf.bytes.left(kPlaceableSize + kHeaderSize);
    qsizetype largest = 0;
    for (const WmfRecord &record : records) {
        out.append(wmf.bytes.constData() + record.offset, record.size);
        largest = qMax(largest, record.size);
    }
    char *header = out.data() + kPlaceableSize;
    qToLittleEndian(quint32((out.size() - kPlaceableSize) / 2), header + 6);
    qToLittleEndian(quint32(largest / 2), header + 12);
    return out;
}

// libwmf's device unit is the point.
struct MapModeScale
{
    quint16 mode;
    double points; // per logical unit
};

constexpr MapModeScale kPointsPerUnit[] = {
    {U_MM_TEXT, 1}, {U_MM_LOMETRIC, 72 / 254.0}, {U_MM_HIMETRIC, 72 / 2540.0},
    {U_MM_LOENGLISH, 0.72}, {U_MM_HIENGLISH, 0.072}, {U_MM_TWIPS, 72 / 1440.0},
};

// The parameters of the first record of a kind that has `size` bytes or more.
const char *firstParameters(const Wmf &wmf, quint16 function, qsizetype size)
{
    const auto found = std::ranges::find_if(wmf.records, [&](const WmfRecord &r) { return r.function == function && r.size >= size; });
    return found != wmf.records.end() ? wmf.bytes.constData() + found->offset + 6 : nullptr;
}

// Where libwmf puts the placeable frame on its own device: a window that the
// file sets in an (an)isotropic map mode fills the 1024-unit viewport; else
// logical units are scaled by the map mode (the header's units per inch at
// first, as points).
QRectF wmfFrameOnDevice(const Wmf &wmf)
{
    const auto point = [&](quint16 function) -> std::optional<QPointF> { // stored y first
        const char *parameters = firstParameters(wmf, function, 10);
        return parameters ? std::optional(QPointF(readLe<qint16>(parameters + 2), readLe<qint16>(parameters))) : std::nullopt;
    };
    const char *mode = firstParameters(wmf, kSetMapMode, 8);
    const quint16 mapMode = mode ? readLe<quint16>(mode) : 0;
    const QPointF windowOrg = point(kSetWindowOrg).value_or(QPointF()), viewportOrg = point(kSetViewportOrg).value_or(QPointF());
    if ((mapMode == U_MM_ISOTROPIC || mapMode == U_MM_ANISOTROPIC) && point(kSetWindowExt)) {
        const QPointF viewportExt = point(kSetViewportExt).value_or(QPointF(1024, 1024));
        return QRectF(-viewportOrg, QSizeF(viewportExt.x(), viewportExt.y())).normalized();
    }
    const auto fixed = std::ranges::find(kPointsPerUnit, mapMode, &MapModeScale::mode);
    const double scale = fixed != std::end(kPointsPerUnit) ? fixed->points : 72.0 / wmf.unitsPerInch;
    return QRectF((wmf.box.topLeft() - windowOrg) * scale - viewportOrg, wmf.box.size() * scale).normalized();
}

// Allocations that libwmf makes, counted against the limit; each block
// remembers its size in front of it.
struct WmfMemory
{
    qint64 left;
    static constexpr size_t kPrefix = alignof(std::max_align_t);
    static constexpr qint64 kLargestBlock = qint64(1) << 48;

    static void *allocate(void *context, size_t size) { return reallocate(context, nullptr, size); }
    static void *reallocate(void *context, void *block, size_t size)
    {
        auto *memory = static_cast<WmfMemory *>(context);
        char *start = block ? static_cast<char *>(block) - kPrefix : nullptr;
        const size_t old = start ? *reinterpret_cast<size_t *>(start) : 0;
        if (size > size_t(kLargestBlock) || qint64(size + kPrefix) > memory->left + qint64(old))
            return nullptr;
        auto *grown = static_cast<char *>(std::realloc(start, size + kPrefix));
        if (!grown)
            return nullptr;
        memory->left += qint64(old) - qint64(size);
        *reinterpret_cast<size_t *>(grown) = size;
        return grown + kPrefix;
    }
    static void release(void *context, void *block)
    {
        if (!block)
            return;
        char *start = static_cast<char *>(block) - kPrefix;
        static_cast<WmfMemory *>(context)->left += qint64(*reinterpret_cast<size_t *>(start));
        std::free(start);
    }
};

// One libwmf session over one metafile, drawing on a transparent page.
class WmfPlayer
{
public:
    WmfPlayer(QByteArray metafile, int limitMb)
        : m_input{std::move(metafile)}, m_memory{limitBytes(limitMb)}, m_bitmapPixels(limitBytes(limitMb) / 4)
    {
        wmfAPI_Options options{};
        options.context = &m_memory;
        options.malloc = &WmfMemory::allocate;
        options.realloc = &WmfMemory::reallocate;
        options.free = &WmfMemory::release;
        options.function = wmf_gd_function;
        const unsigned long flags = WMF_OPT_ALLOC | WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        if (wmf_api_create(&m_api, flags, &options) != wmf_E_None)
            m_api = nullptr; // libwmf has released what it took
    }
    ~WmfPlayer()
    {
        if (m_api)
            wmf_api_destroy(m_api);
    }
    WmfPlayer(const WmfPlayer &) = delete;
    WmfPlayer &operator=(const WmfPlayer &) = delete;

    bool scan()
    {
        return m_api && wmf_bbuf_input(m_api, &Input::read, &Input::seek, &Input::tell, &m_input) == wmf_E_None
            && wmf_scan(m_api, 0, &m_box) == wmf_E_None;
    }

    // Where in the metafile libwmf read last: inside the record it stopped at.
    qsizetype lastRead() const { return m_input.lastRead; }

    // Plays a scanned metafile with `frame` (libwmf's device units) filling `size`.
    QImage play(const QRectF &frame, QSize size)
    {
        wmf_gd_t *device = WMF_GD_GetData(m_api);
        device->type = wmf_gd_image;
        device->width = unsigned(size.width());
        device->height = unsigned(size.height());
        device->bbox = {{float(frame.left()), float(frame.top())}, {float(frame.right()), float(frame.bottom())}};
        m_toPixels = QTransform::fromTranslate(-frame.left(), -frame.top())
                         * QTransform::fromScale(size.width() / frame.width(), size.height() / frame.height());
        m_pagePixels = double(size.width()) * size.height();
        guardDrawing(*static_cast<wmfFunctionReference *>(m_api->function_reference));
        m_api->user_data = this;
        if (wmf_play(m_api, 0, &m_box) != wmf_E_None || !device->gd_image)
            return {};
        const QImage image = toImage(wmf_gd_image_pixels(device->gd_image), size);
        // The page is handed out with no way to free it: hand it back to the
        // device, which frees its page when the session ends.
        page(m_api) = std::exchange(device->gd_image, nullptr);
        return image;
    }

private:
    // The gd page that libwmf's device state holds first.
    static void *&page(wmfAPI *api) { return *static_cast<void **>(WMF_GD_GetData(api)->gd_data); }

    static WmfPlayer &of(wmfAPI *api) { return *static_cast<WmfPlayer *>(api->user_data); }

    // gd paints its page white; a metafile leaves unpainted parts transparent.
    static void beginTransparent(wmfAPI *api)
    {
        of(api).m_gd.device_begin(api);
        if (api->err != wmf_E_None || !page(api))
            return;
        const wmf_gd_t *device = WMF_GD_GetData(api);
        if (int *pixels = wmf_gd_image_pixels(page(api)))
            std::fill_n(pixels, size_t(device->width) * device->height, kTransparent);
    }

    // gd's true colour: 7-bit alpha from opaque (0) to transparent (127).
    static QImage toImage(const int *pixels, QSize size)
    {
        if (!pixels)
            return {};
        QImage image(size, QImage::Format_ARGB32);
        if (image.isNull())
            return {};
        for (int y = 0; y < size.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                const quint32 pixel = quint32(*pixels++);
                const int alpha = (127 - int((pixel >> 24) & 0x7F)) * 255 / 127;
                line[x] = (pixel & 0xFFFFFF) | quint32(alpha) << 24;
            }
        }
        return image;
    }

    // libwmf reads a byte at a time through these.
    struct Input
    {
        QByteArray bytes;
        qsizetype position = 0;
        qsizetype lastRead = -1;

        static int read(void *context)
        {
            auto *input = static_cast<Input *>(context);
            if (input->position >= input->bytes.size())
                return EOF;
            input->lastRead = input->position;
            return uchar(input->bytes.at(input->position++));
        }
        static int seek(void *context, long position)
        {
            auto *input = static_cast<Input *>(context);
            if (position < 0 || position > input->bytes.size())
                return -1;
            input->position = position;
            return 0;
        }
        static long tell(void *context) { return long(static_cast<Input *>(context)->position); }
    };

    // gd fills and strokes every pixel of a shape, on the page or far off it,
    // so a few shapes with huge coordinates would hold the program for hours.
    // Each shape is paid for out of a budget of pixels by its extent; past
    // the budget shapes are left out and the rest of the picture still plays.
    template<auto Function, typename Shape, double (WmfPlayer::*Cost)(const Shape &) const>
    static void guarded(wmfAPI *api, Shape *shape)
    {
        WmfPlayer &self = of(api);
        const double cost = (self.*Cost)(*shape);
        if (cost > self.m_budget)
            return;
        self.m_budget -= cost;
        (self.m_gd.*Function)(api, shape);
    }

    // Guards one of gd's functions; those gd leaves out stay out, so that
    // libwmf draws with the others instead.
    template<auto Function, typename Shape, double (WmfPlayer::*Cost)(const Shape &) const>
    static void guard(wmfFunctionReference &functions)
    {
        if (functions.*Function)
            functions.*Function = &guarded<Function, Shape, Cost>;
    }

    void guardDrawing(wmfFunctionReference &functions)
    {
        using F = wmfFunctionReference;
        using P = WmfPlayer;
        m_gd = functions;
        functions.device_begin = &beginTransparent;
        guard<&F::flood_interior, wmfFlood_t, &P::wholePage>(functions);
        guard<&F::flood_exterior, wmfFlood_t, &P::wholePage>(functions);
        guard<&F::draw_pie, wmfDrawArc_t, &P::cornersCost>(functions);
        guard<&F::draw_chord, wmfDrawArc_t, &P::cornersCost>(functions);
        guard<&F::draw_arc, wmfDrawArc_t, &P::cornersCost>(functions);
        guard<&F::draw_ellipse, wmfDrawArc_t, &P::cornersCost>(functions);
        guard<&F::draw_rectangle, wmfDrawRectangle_t, &P::cornersCost>(functions);
        guard<&F::rop_draw, wmfROP_Draw_t, &P::cornersCost>(functions);
        guard<&F::draw_line, wmfDrawLine_t, &P::lineCost>(functions);
        guard<&F::poly_line, wmfPolyLine_t, &P::polylineCost>(functions);
        guard<&F::draw_polygon, wmfPolyLine_t, &P::polygonCost>(functions);
        guard<&F::draw_polypolygon, wmfPolyPoly_t, &P::polypolygonCost>(functions);
        guard<&F::bmp_draw, wmfBMP_Draw_t, &P::bitmapCost>(functions);
        guard<&F::draw_text, wmfDrawText_t, &P::textCost>(functions);
        guard<&F::region_frame, wmfPolyRectangle_t, &P::regionCost>(functions);
        guard<&F::region_paint, wmfPolyRectangle_t, &P::regionCost>(functions);
        if (functions.bmp_read)
            functions.bmp_read = &readBitmap;
    }

    // libwmf's bitmap reader loops for ever on some malformed headers: only a
    // plain bitmap header goes to it, and only within a budget of pixels.
    // libwmf skips the records whose bitmap it could not read.
    static void readBitmap(wmfAPI *api, wmfBMP_Read_t *bitmap)
    {
        WmfPlayer &self = of(api);
        const char *header = reinterpret_cast<const char *>(bitmap->buffer);
        if (!header || bitmap->length < long(sizeof(U_BITMAPINFOHEADER)))
            return;
        const quint32 headerSize = readLe<quint32>(header);
        const qint64 width = readLe<qint32>(header + offsetof(U_BITMAPINFOHEADER, biWidth));
        const qint64 height = qAbs(qint64(readLe<qint32>(header + offsetof(U_BITMAPINFOHEADER, biHeight))));
        const quint16 planes = readLe<quint16>(header + offsetof(U_BITMAPINFOHEADER, biPlanes));
        const quint16 depth = readLe<quint16>(header + offsetof(U_BITMAPINFOHEADER, biBitCount));
        constexpr quint16 kDepths[] = {1, 4, 8, 16, 24, 32};
        if (headerSize < sizeof(U_BITMAPINFOHEADER) || headerSize > quint64(bitmap->length) || width <= 0 || width > 0xFFFF
            || height == 0 || height > 0xFFFF || planes != 1 || std::ranges::find(kDepths, depth) == std::end(kDepths)
            || width * height > self.m_bitmapPixels)
            return;
        self.m_bitmapPixels -= width * height;
        self.m_gd.bmp_read(api, bitmap);
    }

    QPointF pixels(wmfD_Coord point) const { return m_toPixels.map(QPointF(point.x, point.y)); }
    // gd strokes a wide pen by stamping a square of the pen's width at every
    // pixel along the line.
    double stamp(const wmfDC *dc) const
    {
        if (!dc || !dc->pen)
            return 1;
        const QRectF pen = m_toPixels.mapRect(QRectF(0, 0, dc->pen->width, dc->pen->height));
        return qPow(qMax(qAbs(pen.width()), qAbs(pen.height())) + 1, 2);
    }
    double stroke(const wmfD_Coord *points, int count, const wmfDC *dc) const
    {
        double length = 1;
        for (int i = 1; i < count; ++i)
            length += QLineF(pixels(points[i - 1]), pixels(points[i])).length() + 1;
        return length * stamp(dc);
    }
    // Filling the box around the points, and its outline.
    double area(const wmfD_Coord *points, int count, const wmfDC *dc) const
    {
        QRectF box;
        for (int i = 0; i < count; ++i)
            box |= QRectF(pixels(points[i]), QSizeF(1, 1));
        return box.width() * box.height() + 2 * (box.width() + box.height()) * stamp(dc);
    }
    double area(std::initializer_list<wmfD_Coord> corners, const wmfDC *dc) const
    {
        return area(std::data(corners), int(corners.size()), dc);
    }

    double wholePage(const wmfFlood_t &) const { return m_pagePixels; }
    template<typename Shape>
    double cornersCost(const Shape &shape) const { return area({shape.TL, shape.BR}, shape.dc); }
    double lineCost(const wmfDrawLine_t &line) const
    {
        const wmfD_Coord ends[] = {line.from, line.to};
        return stroke(ends, 2, line.dc);
    }
    double polylineCost(const wmfPolyLine_t &line) const { return stroke(line.pt, line.count, line.dc); }
    double polygonCost(const wmfPolyLine_t &polygon) const
    {
        return area(polygon.pt, polygon.count, polygon.dc) + stroke(polygon.pt, polygon.count, polygon.dc);
    }
    double polypolygonCost(const wmfPolyPoly_t &polygons) const
    {
        double cost = 0;
        for (int i = 0; i < polygons.npoly; ++i)
            cost += area(polygons.pt[i], polygons.count[i], polygons.dc) + stroke(polygons.pt[i], polygons.count[i], polygons.dc);
        return cost;
    }
    double bitmapCost(const wmfBMP_Draw_t &bitmap) const
    {
        const wmfD_Coord far = {float(bitmap.pt.x + bitmap.crop.w * bitmap.pixel_width), float(bitmap.pt.y + bitmap.crop.h * bitmap.pixel_height)};
        return area({bitmap.pt, far}, nullptr);
    }
    // Each glyph is drawn in a square of the font's height, whatever box
    // libwmf estimates; gd crashes on glyphs squeezed to a sliver (which no
    // real text is), so they cost more than any budget.
    double textCost(const wmfDrawText_t &text) const
    {
        if (!(text.font_ratio > 0.05 && text.font_ratio < 20))
            return qInf();
        const double height = m_toPixels.mapRect(QRectF(0, 0, text.font_height, text.font_height)).height();
        return height * height * qMax(1.0, text.font_ratio) * double(qstrlen(text.str));
    }
    double regionCost(const wmfPolyRectangle_t &region) const
    {
        double cost = 0;
        for (unsigned i = 0; i < region.count; ++i)
            cost += area({region.TL[i], region.BR[i]}, nullptr);
        return cost + 1;
    }

    static constexpr double kDrawingBudget = double(1 << 28); // pixels
    static constexpr int kTransparent = 127 << 24;
    Input m_input;
    WmfMemory m_memory;
    wmfAPI *m_api = nullptr;
    wmfD_Rect m_box{};
    wmfFunctionReference m_gd{}; // gd's own drawing functions
    QTransform m_toPixels;
    double m_pagePixels = 0;
    double m_budget = kDrawingBudget;
    qint64 m_bitmapPixels = 0;
};

// The index of the record holding `position` of a metafile made by wmfWith().
qsizetype recordAt(const QList<WmfRecord> &records, qsizetype position)
{
    qsizetype end = kPlaceableSize + kHeaderSize;
    if (position < end)
        return -1;
    for (qsizetype i = 0; i < records.size(); ++i)
        if (position < (end += records.at(i).size))
            return i;
    return -1;
}

// libwmf refuses a whole file for one record it finds malformed: leave out the
// record it stopped in and scan again, so the rest of the picture draws.
std::unique_ptr<WmfPlayer> scannedPlayer(const Wmf &wmf, int limitMb)
{
    QList<WmfRecord> records = wmf.records;
    for (int refused = 0; refused <= kMostRefusedRecords; ++refused) {
        auto player = std::make_unique<WmfPlayer>(wmfWith(wmf, records), limitMb);
        if (player->scan())
            return player;
        const qsizetype culprit = recordAt(records, player->lastRead());
        if (culprit < 0 || records.at(culprit).function == kEof)
            return {};
        records.removeAt(culprit);
    }
    return {};
}

QImage decodeWmf(const QByteArray &bytes, int limitMb)
{
    const auto wmf = readWmf(bytes);
    if (!wmf)
        return {};
    const auto size = screenSize(qAbs(wmf->box.width()) * kScreenDpi / wmf->unitsPerInch,
                                 qAbs(wmf->box.height()) * kScreenDpi / wmf->unitsPerInch, limitMb);
    const QRectF frame = wmfFrameOnDevice(*wmf);
    if (!size || frame.isEmpty())
        return {};
    const auto player = scannedPlayer(*wmf, limitMb);
    return player ? player->play(frame, *size) : QImage();
}

} // namespace

QImage decodeMetafile(const QByteArray &bytes, MetafileKind kind, int limitMb)
{
    const QMutexLocker locker(&libraryLock());
    return kind == MetafileKind::Wmf ? decodeWmf(bytes, limitMb) : decodeEmf(bytes, limitMb);
}

} // namespace zev::picture
