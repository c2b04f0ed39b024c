#pragma once
// What the face-off suites share: the screen pointed at a private database
// (an event with its logo, two vehicles with photos) through a discovery
// answered by the console double, records fed through the real record loop,
// and pictures made to order.
#include "faceoff/faceoffprogram.h"
#include "faceoff/faceoffwindow.h"
#include "core/text/failure.h"
#include "core/text/failurehub.h"
#include "tests/support/screenstart.h"
#include "tests/support/testdb.h"

#include <QBuffer>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace faceoffrig {

using namespace zev;
using namespace zev::faceoff;
using namespace zev::link;
using namespace zev::shell;
using namespace zev::text;

inline constexpr QRgb kKey = qRgb(255, 0, 255);

inline bool near(QRgb a, QRgb b, int tolerance = 10)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

inline QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

// A head-and-shoulders portrait on a plain background, so that pixels near the
// edges of the drawn picture have a known colour.
inline QImage portrait(QSize size, QColor background)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background.darker(260));
    const qreal w = size.width(), h = size.height();
    painter.drawEllipse(QPointF(w / 2, h * 0.42), h * 0.18, h * 0.2);
    painter.drawEllipse(QRectF(w * 0.2, h * 0.68, w * 0.6, h * 0.7));
    return image;
}

// A car side view on a plain sky.
inline QImage carPicture(QSize size, QColor sky, QColor body)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(sky);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal w = size.width(), h = size.height();
    painter.fillRect(QRectF(0, h * 0.78, w, h * 0.22), QColor(60, 60, 66));
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(w * 0.1, h * 0.45, w * 0.8, h * 0.25), h * 0.08, h * 0.08);
    painter.drawRoundedRect(QRectF(w * 0.3, h * 0.28, w * 0.4, h * 0.22), h * 0.08, h * 0.08);
    painter.setBrush(QColor(20, 20, 20));
    painter.drawEllipse(QPointF(w * 0.27, h * 0.72), h * 0.1, h * 0.1);
    painter.drawEllipse(QPointF(w * 0.73, h * 0.72), h * 0.1, h * 0.1);
    return image;
}

// A logo wider than tall on white, which the logo box leaves out.
inline QImage logoPicture(QColor colour)
{
    QImage image(240, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(image.rect().adjusted(2, 2, -2, -2), colour);
    return image;
}

inline const QColor kPhotoA(40, 120, 200), kPhotoB(200, 90, 40);
inline const QColor kSkyA(120, 180, 230), kSkyB(250, 200, 120);
inline const QColor kLogo(250, 150, 20);

struct Rig
{
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ThreadedConsole> console;
    QTemporaryDir photos;
    std::unique_ptr<Program> program;
    QPointer<FaceoffWindow> window;

    // File names of this suite only, so that its files are told apart in a listing.
    static QString file(const char *name)
    {
        return QCoreApplication::applicationName() + QLatin1Char('-') + QLatin1String(name);
    }

    // Builds everything; without a database server the test is skipped and `window` stays empty.
    // With the fill-and-key output the screen is shown (off screen) and its
    // two output windows with it.
    void start(Output output = Output::KeyColour)
    {
        if (!TestDatabase::available())
            QSKIP("no test database server (ZEV_DB_PORT unset)");
        db = std::make_unique<TestDatabase>();
        QVERIFY2(db->isValid(), qPrintable(db->errorString()));
        for (const QString &sql : {
                 QStringLiteral("insert into campeonato (codigo, campeonato) values (1, 'Copa')"),
                 QStringLiteral("insert into evento (codigo, cod_campeonato, evento, data, ARQ_LOGO_EVENTO) "
                                "values (10, 1, 'Arrancada', '2024-05-01', '%1')").arg(file("logo.bmp")),
                 QStringLiteral("insert into ORGANIZADOR (COD_EVENTO_ABERTO) values (10)"),
                 QStringLiteral("insert into VEICULO (CODIGO, PILOTO, APELIDO, VEICULO, EQUIPE, EMAIL, NOME_ARQ_FOTO, "
                                "NOME_ARQ_FOTO_carro) values (1, 'Ana Maria Souza', 'Aninha', 'Opala SS 76', "
                                "'Equipe Trovão', 'Nº 1', '%1', '%2')").arg(file("ana.png"), file("opala.png")),
                 QStringLiteral("insert into VEICULO (CODIGO, PILOTO, APELIDO, VEICULO, EQUIPE, EMAIL, NOME_ARQ_FOTO, "
                                "NOME_ARQ_FOTO_carro) values (2, 'Bruno Lima', 'BL', 'Maverick V8', 'Turbo Racing', "
                                "'Nº 2', '%1', '%2')").arg(file("bruno.png"), file("maverick.png")),
             })
            QVERIFY2(db->exec(sql), qPrintable(db->errorString()));
        setBlob("VEICULO", 1, "FOTO_PILOTO", encoded(portrait({360, 320}, kPhotoA), "PNG"));
        setBlob("VEICULO", 1, "FOTO_CARRO", encoded(carPicture({150, 100}, kSkyA, Qt::red), "PNG"));
        setBlob("VEICULO", 2, "FOTO_PILOTO", encoded(portrait({100, 80}, kPhotoB), "PNG"));
        setBlob("VEICULO", 2, "FOTO_CARRO", encoded(carPicture({300, 150}, kSkyB, Qt::darkGreen), "PNG"));
        setBlob("evento", 10, "IMG_LOGO_EVENTO", encoded(logoPicture(kLogo), "BMP"));

        console = std::make_unique<ThreadedConsole>();
        QVERIFY(console->start());
        console->setAnswers({"127.0.0.1"});
        QVERIFY(photos.isValid());
        Settings settings =
            loopbackSettings(*console, db->name(), photos.path(), {.discoveryWaitMs = 100, .reconnectMs = 3000});
        settings.output = output;
        StartOptions options = kScreenInTest;
        options.show = output == Output::FillKey;
        program = startProgram(telaListaProgram(), settings, options);
        window = &static_cast<FaceoffWindow &>(program->window());
        // The suites run the reconnect tick themselves when they want one.
        window->link.TimerErro.stop();
        QCOMPARE(window->link.serverFound, ServerFound::Yes);
    }

    void stop()
    {
        program.reset();
        console.reset();
        db.reset();
    }

    void setBlob(const char *table, int code, const char *column, const QByteArray &bytes)
    {
        QVERIFY2(db->insertBlob(QLatin1String(table), QStringLiteral("CODIGO"), code, QLatin1String(column), bytes),
                 qPrintable(db->errorString()));
    }

    void exec(const QString &sql) { QVERIFY2(db->exec(sql), qPrintable(db->errorString())); }

    // One block through the real record loop; a failure ends it as the
    // application's event dispatch would.
    void feed(const QString &block)
    {
        try {
            window->link.handleBlock(block);
        } catch (const Failure &failure) {
            reportFailure(failure.message());
        }
    }

    template <typename T = QWidget>
    T *ctl(const char *name) const { return window->ctl<T>(name); }

    QStringList log() const { return window->views.mLog->lines(); }
};

} // namespace faceoffrig
