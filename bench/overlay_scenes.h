/*
 * Builds sample event data that benchmarks and screenshots load into the test database.
 * classificationSeed extends openEventSeed with three categories, vehicles 3 to 12 and a valid
 * heat-1 time for each of the 12 vehicles in each category. seedDrivers must run afterwards on the
 * same database to add vehicles 1 and 2, whose results the seed already holds, each with a
 * synthetic portrait. portrait paints that picture and returns it encoded.
 */
#pragma once
// Sample event data shared by the run overlay's benchmarks and screenshots:
// two drivers with photos, and a classification of three categories.
#include "tests/test_overlay_rig.h"

#include <QBuffer>
#include <QPainter>
#include <QRadialGradient>

// A head-and-shoulders portrait on a studio backdrop, encoded as `format`.
inline QByteArray portrait(QSize size, QColor backdrop, QColor shirt, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The backdrop is lightest at the upper middle and darkens outwards, with a radius of 0.8 of
    // the width.
    QRadialGradient light(size.width() * 0.5, size.height() * 0.35, size.width() * 0.8);
    light.setColorAt(0, backdrop.lighter(150));
    light.setColorAt(1, backdrop.darker(160));
    p.fillRect(image.rect(), light);
    const qreal w = size.width(), h = size.height();
    p.setPen(Qt::NoPen);
    p.setBrush(shirt);
    // The shirt starts at 68% of the height and is 60% tall, so its lower half falls outside the
    // image and only the shoulders show.
    p.drawEllipse(QRectF(w * 0.12, h * 0.68, w * 0.76, h * 0.6));
    p.setBrush(QColor(224, 172, 138));
    p.drawRect(QRectF(w * 0.43, h * 0.55, w * 0.14, h * 0.16));
    // The head is drawn after the neck and covers its top. The hair chord comes last, spanning
    // angles 0 to 180·16 in sixteenths of a degree: the top half of its ellipse.
    p.drawEllipse(QRectF(w * 0.3, h * 0.2, w * 0.4, h * 0.42));
    p.setBrush(QColor(60, 40, 30));
    p.drawChord(QRectF(w * 0.29, h * 0.17, w * 0.42, h * 0.3), 0, 180 * 16);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

// Vehicles 1 and 2, with their driver photos.
inline bool seedDrivers(TestDatabase &db, QSize photoSize = {178, 192})
{
    return db.exec("insert into VEICULO (CODIGO, PLACA, PILOTO, APELIDO, VEICULO, NOME_ARQ_FOTO) values "
                   "(1, '42', 'ANA MARIA COSTA', 'Foguete', 'Opala SS 4.1', 'bench_ana.jpg'), "
                   "(2, '1977', 'JOSE CARLOS DA SILVA', '', 'Maverick V8', 'bench_jose.png')")
        && db.insertBlob("VEICULO", "CODIGO", 1, "FOTO_PILOTO", portrait(photoSize, QColor(40, 70, 120), QColor(200, 30, 30), "JPG"))
        && db.insertBlob("VEICULO", "CODIGO", 2, "FOTO_PILOTO", portrait(photoSize, QColor(90, 90, 96), QColor(20, 90, 170), "PNG"));
}

inline QStringList classificationSeed()
{
    QStringList seed = openEventSeed();
    // Every category has championship 1 and 'N' in LISTA, MATA_MATA and SHARKTANK, the filters
    // qryCateg uses, so all three appear in the classification.
    seed << "insert into categoria (CODIGO, CATEGORIA, COD_CAMPEONATO, LISTA, MATA_MATA, SHARKTANK) values "
            "(10, 'DIANTEIRA TURBO', 1, 'N', 'N', 'N'), (11, 'OPALA 6CC', 1, 'N', 'N', 'N'), "
            "(12, 'TRASEIRA ASPIRADO', 1, 'N', 'N', 'N')";
    const char *names[] = {"ANA MARIA COSTA", "JOSE CARLOS DA SILVA", "BRUNO ALVES", "CARLA DIAS", "DIEGO FARIA",
                           "EDUARDO GOMES", "FERNANDA HORTA", "GUSTAVO IRALA", "HELENA JARDIM", "IGOR KLEIN",
                           "JULIA LIMA", "LUCAS MOTA"};
    // Vehicle v takes names[v - 1], which leaves the first two names to seedDrivers' vehicles 1
    // and 2. PLACA is v·37 mod 500, for example 111 for vehicle 3.
    for (int v = 3; v <= 12; ++v)
        seed << QStringLiteral("insert into VEICULO (CODIGO, PLACA, PILOTO) values (%1, '%2', '%3')")
                    .arg(v).arg(v * 37 % 500).arg(QString::fromLatin1(names[v - 1]));
    // This gives 36 results, three categories of 12 vehicles. For category 10, vehicle 1 gets 6 +
    // 7 + 0.2137 + 0.05 = 13.2637 and vehicle 2 gets 13.5274. The 0.2137 step outweighs the at
    // most 0.10 drop of the (v % 3) term, so times grow with the vehicle number.
    for (int category = 10; category <= 12; ++category)
        for (int v = 1; v <= 12; ++v)
            seed << QStringLiteral("insert into RESULTADOS (COD_EVENTO, COD_CATEGORIA, COD_VEICULO, BATERIA, tfinal, status) "
                                   "values (1, %1, %2, '1', %3, 'Valido')")
                        .arg(category).arg(v).arg(6.0 + category * 0.7 + v * 0.2137 + (v % 3) * 0.05, 0, 'f', 4);
    return seed;
}
