/*
 * Builds one sample race day in memory and writes it into the console's tables. sampleEvent()
 * assembles categories, vehicles and results once into a static SampleEvent. The results come from
 * the vehicle list by a formula, topped up with hand-written rows for ties and for runs that must
 * not count. loadSampleEvent() inserts, in one transaction, the organiser row, championships and
 * events, then categories, vehicles with their painted photos and finally results. Each insert
 * goes through insertRow, which binds every value and throws text::Failure at the first statement
 * that fails.
 */
#include "tools/console-sim/sampleevent.h"

#include "core/text/failure.h"
#include "tools/console-sim/samplepictures.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace zev::sim {

namespace {

constexpr int kChampionship = 3;
constexpr int kOtherChampionship = 4;
// ORGANIZADOR names kOpenEvent as the open event. kEarlierEvent holds one faster run per vehicle,
// such as 5.800 s for every Dianteira Turbo car against 6.210 s in the open event, so any mixing
// of events would show on top.
constexpr int kOpenEvent = 12;
constexpr int kEarlierEvent = 11;
const QString kEventName = QStringLiteral("3ª Etapa - Arrancada de Verão");
// Stored as the logo's file name; its extension also picks the format the logo bytes are encoded
// in.
const QString kLogoFile = QStringLiteral("logo_etapa3.bmp");

// Flag values for LISTA, MATA_MATA and SHARKTANK; category 10's empty lista goes in as SQL NULL
// through orNull, so the flags appear as N, S and null.
const QString N = QStringLiteral("N");
const QString S = QStringLiteral("S");

// Categories 1 to 6 are ordinary and have a pace each; 7 to 10 each set or empty one flag; 11 is
// in the other championship and has no vehicles.
QList<SampleCategory> categories()
{
    return {
        {1, QStringLiteral("Dianteira Turbo"), kChampionship, N, N, N},
        {2, QStringLiteral("Traseira Aspirado"), kChampionship, N, N, N},
        {3, QStringLiteral("Força Livre"), kChampionship, N, N, N},
        {4, QStringLiteral("Street Turbo"), kChampionship, N, N, N},
        {5, QStringLiteral("Pro Mod"), kChampionship, N, N, N},
        {6, QStringLiteral("Original 1.0"), kChampionship, N, N, N},
        // Kept off the classification pages.
        {7, QStringLiteral("Lista de Espera"), kChampionship, S, N, N},
        {8, QStringLiteral("Mata-Mata Final"), kChampionship, N, S, N},
        {9, QStringLiteral("Shark Tank"), kChampionship, N, N, S},
        {10, QStringLiteral("Convidados"), kChampionship, {}, N, N},
        {11, QStringLiteral("Turbo Nacional"), kOtherChampionship, N, N, N},
    };
}

// The pace of each category's cars over 201 m, in seconds.
double pace(int category)
{
    // Any other code gets 8.0 s, but every vehicle below is in categories 1 to 6.
    static const QHash<int, double> paces{{1, 6.30}, {2, 7.60}, {3, 5.40}, {4, 6.80}, {5, 4.90}, {6, 9.80}};
    return paces.value(category, 8.0);
}

// Codes run from 101 to 124 in blocks of four per category, in code order; results() derives each
// car's place within its category from that order.
QList<SampleVehicle> vehicles()
{
    // Driver and car photos in every file type the screens read, one name in capitals, and
    // a few vehicles without photos.
    return {
        {101, 1, "7", "ZECA", {}, "VW Gol GTI", "Equipe Nitro", "@zeca.gol", "piloto_101.bmp", "carro_101.png"},
        {102, 1, "12", "ANA PAULA FERREIRA", "Paulinha", "Fiat Uno Turbo", "GT", "@paulinha12", "piloto_102.png", "carro_102.bmp"},
        {103, 1, "21", "JOÃO CARLOS DA SILVA", "Joca", "Fiat Tempra Turbo", "Oficina do Zé Racing", {}, "piloto_103.jpg", "carro_103.jpg"},
        {104, 1, "33", "MARCOS RIBEIRO", "JR", "VW Voyage Turbo", "Turbo Power Motorsport", "@marcos33", "piloto_104.bmp", "carro_104.png"},
        {105, 2, "4", "BETO", "Turbinho", "VW Fusca 1600", "Garagem 4", "@beto.fusca", "piloto_105.png", "carro_105.bmp"},
        {106, 2, "18", "RAFAEL GONÇALVES", "Rafa", "Chevrolet Chevette", "Chevette Clube", {}, "piloto_106.jpg", "carro_106.jpg"},
        {107, 2, "27", "LUCIANA MARQUES DE OLIVEIRA", "Lu", "Ford Escort XR3", "XR", "@lu.xr3", "piloto_107.bmp", "carro_107.png"},
        {108, 2, "40", "PEDRO HENRIQUE SOUZA", "Pedrão", "VW Passat TS", "Passat Power", "@pedrao", "piloto_108.PNG", "carro_108.BMP"},
        {109, 3, "1", "CÉSAR AUGUSTO", {}, "Chevrolet Opala SS", "Opaleiros do Sul", "@cesar.opala", {}, "carro_109.jpg"},
        {110, 3, "8", "FERNANDA LIMA", "Nanda", "Ford Maverick V8", "V8 Sisters", "@nanda.v8", "piloto_110.JPG", "carro_110.png"},
        {111, 3, "66", "TIAGO TIAGO", "TT", "Dodge Charger R/T", "Mopar Brasil", "@tt66", "piloto_111.png", "carro_111.bmp"},
        {112, 3, "99", "WAGNER DOS SANTOS", "Vavá", "Chevrolet Omega 4.1", "Omega Team", {}, "piloto_112.jpg", "carro_112.jpg"},
        {113, 4, "3", "RODRIGO ALVES", "Digão", "Honda Civic Si", "Honda Street", "@digao", "piloto_113.bmp", "carro_113.png"},
        {114, 4, "14", "PATRÍCIA MENDES COSTA", "Pati", "Mitsubishi Lancer Evo", "Evolution Racing", "@pati.evo", "piloto_114.png", "carro_114.bmp"},
        {115, 4, "22", "GUSTAVO", "Guga", "Subaru Impreza WRX", "Boxer Team", {}, "piloto_115.jpg", {}},
        {116, 4, "55", "EDUARDO NUNES", "Dudu", "Nissan Skyline GT-R", "JDM Brasil", "@dudu.gtr", "piloto_116.bmp", "carro_116.jpg"},
        {117, 5, "9", "VINÍCIUS MOREIRA", "Vini", "Chevrolet Camaro SS", "Pro Mod Brasil", "@vini.camaro", "piloto_117.png", "carro_117.png"},
        {118, 5, "10", "CARLA BEATRIZ ANDRADE", {}, "Ford Mustang GT", "Pony Car", "@carla.gt", "piloto_118.jpg", "carro_118.bmp"},
        {119, 5, "77", "LEANDRO PEREIRA", "Léo", "Toyota Supra", "2JZ Power", {}, "piloto_119.bmp", "carro_119.jpg"},
        {120, 5, "88", "SÉRGIO LUIZ BARBOSA", "Serjão", "Chevrolet Kadett GSi", "Kadett Turbo Clube de São Paulo", "@serjao88", "piloto_120.png", "carro_120.png"},
        {121, 6, "5", "MAURÍCIO TAVARES", "Mau", "Fiat 147", "Os Originais", "@mau147", "piloto_121.jpg", "carro_121.bmp"},
        {122, 6, "15", "DANIELA ROCHA", "Dani", "Renault Gordini", {}, "@dani.gordini", "piloto_122.bmp", "carro_122.jpg"},
        {123, 6, "30", "OTÁVIO MENEZES", "Tavinho", "Ford Corcel II", "Corcel Clube", {}, {}, "carro_123.png"},
        {124, 6, "44", "RENATO CORRÊA", "Rena", "VW Brasília", "Brasília Amarela", "@rena44", "piloto_124.png", "carro_124.bmp"},
    };
}

double rounded(double seconds)
{
    return std::round(seconds * 1000) / 1000;
}

QList<SampleResult> results(const QList<SampleVehicle>& vehicles)
{
    QList<SampleResult> rows;
    const QString valid = QStringLiteral("Valido");
    for (const SampleVehicle& v : vehicles) {
        if (v.code == 124)
            continue; // ran only in training and with a zero time: listed nowhere
        // Place 0 to 3 within the category. The jitter tops out at 0.144 s, below the 0.183 s
        // between places, so in every computed heat the lower place is the faster car.
        const int place = (v.code - 101) % 4;
        for (int heat = 1; heat <= 3; ++heat) {
            const double time = pace(v.category) + place * 0.183 + ((v.code * 7 + heat * 13) % 17) * 0.009;
            rows.append({kOpenEvent, v.category, v.code, QString::number(heat), rounded(time), valid});
        }
        // Last month's event: only the open one counts.
        rows.append({kEarlierEvent, v.category, v.code, QStringLiteral("1"), rounded(pace(v.category) - 0.5), valid});
    }
    // The lowest computed Dianteira Turbo time is 6.30 s, so the 6.210 s tie leads it; the
    // training, red-light, disqualified and cancelled runs are faster still.
    rows += QList<SampleResult>{
        // A tie for the lead of Dianteira Turbo.
        {kOpenEvent, 1, 101, "4", 6.210, valid},
        {kOpenEvent, 1, 102, "4", 6.210, valid},
        // Faster than anything that counts, and left out: training, a red light, a
        // disqualification, a cancelled run.
        {kOpenEvent, 1, 104, "T", 5.901, valid},
        {kOpenEvent, 1, 103, "4", 5.950, QStringLiteral("Queimou")},
        {kOpenEvent, 2, 106, "4", 6.901, QStringLiteral("Desclassificado")},
        {kOpenEvent, 5, 118, "4", 4.101, QStringLiteral("Cancelado")},
        // Runs that never reached the end.
        {kOpenEvent, 2, 105, "4", 0, valid},
        {kOpenEvent, 4, 115, "4", 0, valid},
        {kOpenEvent, 6, 124, "T", 9.512, valid},
        {kOpenEvent, 6, 124, "1", 0, valid},
        // Runs in categories kept off the pages.
        {kOpenEvent, 7, 105, "1", 7.777, valid},
        {kOpenEvent, 8, 117, "1", 4.888, valid},
    };
    return rows;
}

// An empty text becomes a null of type QString, so the column gets SQL NULL and not an empty
// string.
QVariant orNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

// One row; table and column names are ours, the values always bound.
void insertRow(QSqlDatabase database, const QString& table, const QStringList& columns, const QVariantList& values)
{
    // Builds "insert into T (a,b) values (?,?)" with one mark per column and binds the values in
    // order, so values must match columns in count and order. A failed prepare throws the driver's
    // message alone, a failed exec prefixes the table name.
    QSqlQuery query(database);
    const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','));
    if (!query.prepare(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns.join(QLatin1Char(',')), marks)))
        throw text::Failure(query.lastError().text());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw text::Failure(QStringLiteral("%1: %2").arg(table, query.lastError().text()));
}

// No file name gives a null QByteArray and so a NULL photo; otherwise the image is encoded in the
// format the name's extension gives, so photo bytes and file name agree.
QVariant picture(const QString& fileName, const QImage& image)
{
    return fileName.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(pictureFile(image, fileName));
}

// The championships go in before the events and categories that carry their codes. The earlier
// event has no logo: both its image and its file name are typed nulls.
void insertEvent(QSqlDatabase database)
{
    insertRow(database, "ORGANIZADOR", {"COD_EVENTO_ABERTO"}, {kOpenEvent});
    insertRow(database, "campeonato", {"codigo", "campeonato"}, {kChampionship, "Campeonato Paulista de Arrancada"});
    insertRow(database, "campeonato", {"codigo", "campeonato"}, {kOtherChampionship, "Copa Nacional de Turbo"});
    const QStringList columns{"codigo", "cod_campeonato", "evento", "data", "local", "COMPRIMENTO_PISTA",
                              "IMG_LOGO_EVENTO", "ARQ_LOGO_EVENTO"};
    insertRow(database, "evento", columns,
              {kEarlierEvent, kChampionship, "2ª Etapa", QDate(2024, 2, 17), "Autódromo Vale do Sol", 201,
               QVariant(QMetaType::fromType<QByteArray>()), QVariant(QMetaType::fromType<QString>())});
    insertRow(database, "evento", columns,
              {kOpenEvent, kChampionship, kEventName, QDate(2024, 3, 16), "Autódromo Vale do Sol", 201,
               picture(kLogoFile, eventLogo(QStringLiteral("3ª ETAPA"))), kLogoFile});
}

} // namespace

// Built on the first call only; the vehicle list is made once and handed to results(), so results
// refer to exactly these codes.
const SampleEvent& sampleEvent()
{
    static const SampleEvent event = [] {
        const QList<SampleVehicle> cars = vehicles();
        return SampleEvent{kOpenEvent, kChampionship, categories(), cars, results(cars)};
    }();
    return event;
}

// Other connections see the rows only once the commit succeeds.
void loadSampleEvent(QSqlDatabase database)
{
    const SampleEvent& event = sampleEvent();
    database.transaction();
    insertEvent(database);
    for (const SampleCategory& c : event.categories) {
        insertRow(database, "categoria", {"CODIGO", "CATEGORIA", "COD_CAMPEONATO", "LISTA", "MATA_MATA", "SHARKTANK"},
                  {c.code, c.name, c.championship, orNull(c.lista), orNull(c.mataMata), orNull(c.sharkTank)});
    }
    // The vehicle code seeds its painted pictures, so colours come out the same on every load;
    // corner goes into the EMAIL column.
    for (const SampleVehicle& v : event.vehicles) {
        insertRow(database, "VEICULO",
                  {"CODIGO", "PLACA", "PILOTO", "APELIDO", "VEICULO", "EQUIPE", "EMAIL", "FOTO_PILOTO",
                   "NOME_ARQ_FOTO", "FOTO_CARRO", "NOME_ARQ_FOTO_carro"},
                  {v.code, v.number, v.driver, orNull(v.nickname), v.car, orNull(v.team), orNull(v.corner),
                   picture(v.photoFile, driverPortrait(v.driver, v.code)), orNull(v.photoFile),
                   picture(v.carPhotoFile, carPicture(v.number, v.code)), orNull(v.carPhotoFile)});
    }
    // Heats are text: "1" to "4", and "T" for training.
    for (const SampleResult& r : event.results) {
        insertRow(database, "RESULTADOS", {"COD_EVENTO", "COD_CATEGORIA", "COD_VEICULO", "BATERIA", "tfinal", "status"},
                  {r.event, r.category, r.vehicle, r.heat, r.time, r.status});
    }
    // A failed commit throws with the server's message.
    if (!database.commit())
        throw text::Failure(database.lastError().text());
}

} // namespace zev::sim
