/*
 * Checks the open event before it goes on air. `checkEvent` loads the typeface first; then an
 * `EventCheck` points a `TDM` data module at the console, named or discovered, and reads the
 * organiser row and the open event, checking the event logo. It goes on to the classification
 * pages category by category, then every category's texts, and last every vehicle's photos and
 * texts. Every finding goes into one `Report`. A `text::Failure` ends the walk as
 * "database-unreachable" but keeps earlier findings. The order matters: `readPage` fills
 * `m_lastRows` before `checkVehicle` reads it, and `m_names` gathers picture file names across the
 * logo and all vehicles.
 */
#include "tools/zevctl/eventcheck.h"
#include "tools/zevctl/checks.h"
#include "core/data/datamodule.h"
#include "core/text/failure.h"
#include "assets/typeface.h"

#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <limits>

namespace zev::ctl {

namespace {

// The pages restart at the first category every minute of silence; the
// first page comes 100 ms after that, a page with times stays 5 s and an
// empty one 100 ms.
constexpr double kPagesRestartS = 60.0;
constexpr double kFirstPageS = 0.1;
constexpr double kPageS = 5.0;
constexpr double kEmptyPageS = 0.1;
// Rows per page. Rows 9 and 10 (`row >= kPageRows - 1`) are the ones where a vehicle shows its
// whole name.
constexpr int kPageRows = 10;

// Not opened at creation: the module is pointed at the console's host first.
data::DataModuleProfile checkProfile()
{
    // The run overlay's classification chain and the face-off screen's event logo on one connection.
    return {.openAtCreation = false, .eventQueryWithLogo = true, .afterScrollChain = true};
}

// Presence comes from the NULL test, separately from the blob, because `checkPicture` tells a NULL
// blob apart from an empty one. Column names are used exactly as the query spells them.
VehicleRow vehicleRow(const data::Dataset &q)
{
    return {.code = q.integer(QStringLiteral("CODIGO")),
            .placa = q.text(QStringLiteral("PLACA")),
            .piloto = q.text(QStringLiteral("PILOTO")),
            .apelido = q.text(QStringLiteral("APELIDO")),
            .veiculo = q.text(QStringLiteral("VEICULO")),
            .equipe = q.text(QStringLiteral("EQUIPE")),
            .email = q.text(QStringLiteral("EMAIL")),
            .hasPhoto = !q.isNull(QStringLiteral("FOTO_PILOTO")),
            .hasCarPhoto = !q.isNull(QStringLiteral("FOTO_CARRO")),
            .photo = q.blob(QStringLiteral("FOTO_PILOTO")),
            .carPhoto = q.blob(QStringLiteral("FOTO_CARRO")),
            .photoName = q.text(QStringLiteral("NOME_ARQ_FOTO")),
            .carPhotoName = q.text(QStringLiteral("NOME_ARQ_FOTO_carro"))};
}

// Visits every row of an open dataset in order.
template <typename F>
void eachRow(data::Dataset &dataset, F &&visit, int limit = std::numeric_limits<int>::max())
{
    // The row count is taken once before the loop, and `limit` caps it: `readPage` passes 10, so a
    // list of 14 visits indices 0..9.
    const int rows = qMin(dataset.rowCount(), limit);
    for (int i = 0; i < rows; ++i) {
        // Moves the dataset's cursor; `visit` reads the current row through the dataset, not
        // through a copy.
        i == 0 ? dataset.first() : dataset.next();
        visit(i);
    }
}

class EventCheck
{
public:
    // The data module gets the environment's settings with the --port override.
    explicit EventCheck(const CheckOptions &options) : m_options(options), m_dm(checkProfile(), consoleSettings(options)) {}

    Report run()
    {
        // The pictures are loaded from this folder; without it nothing is checked and the report
        // holds only this finding.
        if (!m_scratch.isValid()) {
            m_report.add("check-incomplete", Subject::event(),
                         QStringLiteral("no temporary folder to load the pictures in: %1").arg(m_scratch.errorString()));
            return m_report;
        }
        try {
            // Pages and category lines need the open event; vehicles are checked whenever the
            // connection is open, even when no event is found.
            if (reachConsole() && readEvent()) {
                readPages();
                readCategoryLines();
            }
            if (m_dm.Zconet.isOpen())
                readVehicles();
        } catch (const text::Failure &failure) {
            m_report.add("database-unreachable", Subject::event(), failure.message());
        }
        return m_report;
    }

private:
    bool reachConsole()
    {
        // A named host is recorded as not discovered.
        if (!m_options.host.isEmpty()) {
            m_report.setConsole(m_options.host, false);
            m_dm.pointAt(m_options.host);
            return true;
        }
        return discover();
    }

    bool discover()
    {
        const text::Settings settings = consoleSettings(m_options);
        const std::optional<QString> host = discoverConsole(settings);
        if (!host) {
            m_report.add("console-not-found", Subject::event(),
                         QStringLiteral("no answer to \"PING\" on %1, port %2, within %3 ms")
                             .arg(settings.discoveryAddress).arg(settings.discoveryPort).arg(settings.discoveryWaitMs));
            return false;
        }
        m_report.setConsole(*host, true);
        m_dm.pointAt(*host);
        return true;
    }

    bool readEvent()
    {
        if (m_dm.qryOrganizador.rowCount() == 0) {
            m_report.add("organiser-missing", Subject::event(), QStringLiteral("ORGANIZADOR has no row: no event is open"));
            return false;
        }
        const int code = m_dm.qryOrganizador.integer(QStringLiteral("COD_EVENTO_ABERTO"));
        const data::Dataset &event = m_dm.qryEvento;
        // The event's code is still recorded, with an empty name, so the report says which event
        // is missing.
        if (event.rowCount() == 0) {
            m_report.setEvent(code, {});
            m_report.add("event-missing", Subject::event(),
                         QStringLiteral("the open event %1 is not in evento, or its championship is not in campeonato").arg(code));
            return false;
        }
        m_report.setEvent(code, event.text(QStringLiteral("evento")));
        const QString logoName = event.text(QStringLiteral("ARQ_LOGO_EVENTO"));
        const QByteArray logo = event.blob(QStringLiteral("IMG_LOGO_EVENTO"));
        const bool hasLogo = !event.isNull(QStringLiteral("IMG_LOGO_EVENTO"));
        checkPicture(m_report, Subject::event(), PictureRole::EventLogo, m_scratch.path(), logoName, logo, hasLogo);
        // Only a logo that is present takes part in the shared-name check.
        if (hasLogo)
            notePictureName(Subject::event(), QStringLiteral("event logo"), logoName, logo);
        return true;
    }

    // The classification pages as the carousel reads them, category by category.
    void readPages()
    {
        data::Dataset &categories = m_dm.qryCateg;
        if (categories.rowCount() == 0) {
            m_report.add("no-categories", Subject::event(),
                         QStringLiteral("the open event's championship lists no category: the classification pages stay empty"));
            return;
        }
        // Times when each page comes up. Pages with times add 5 s, so the 1st comes at 0.1 s and
        // the 13th at 60.1 s, which reaches the one-minute restart and is reported as never shown.
        // Empty pages add 0.1 s.
        double pageStart = kFirstPageS;
        eachRow(categories, [&](int) {
            const Subject category = Subject::category(categories.integer(QStringLiteral("CODIGO")),
                                                       categories.text(QStringLiteral("CATEGORIA")));
            // Read while `categories` sits on this category's row.
            const int vehicles = m_dm.qryListaPilotos.rowCount();
            m_report.addCategory({category.code, category.name, vehicles});
            // An empty category is reported only as without times, never as not shown, but it
            // still advances the start time by 0.1 s.
            if (vehicles == 0)
                m_report.add("category-without-times", category, QStringLiteral("no valid time: its classification page is empty"));
            else if (pageStart >= kPagesRestartS)
                m_report.add("category-never-shown", category,
                             QStringLiteral("its page would come %1 s after the pages start").arg(pageStart, 0, 'f', 1));
            pageStart += vehicles ? kPageS : kEmptyPageS;
            readPage(category);
        });
    }

    void readPage(const Subject &category)
    {
        data::Dataset &list = m_dm.qryListaPilotos;
        const data::Dataset &vehicle = m_dm.qryDadosVeiculo;
        eachRow(list, [&](int i) {
            // Row numbers are 1-based. Plate and driver come from `qryDadosVeiculo` and the best
            // time from the list's "min", all at the list's current row.
            const PageRow row{i + 1, vehicle.text(QStringLiteral("PLACA")), vehicle.text(QStringLiteral("PILOTO")),
                              list.number(QStringLiteral("min"))};
            checkPageRow(m_report, category, row);
            // Codes of vehicles on rows 9 and 10 of any page, checked later by `checkVehicle`.
            if (row.row >= kPageRows - 1)
                m_lastRows.insert(list.integer(QStringLiteral("COD_VEICULO")));
        }, kPageRows);
    }

    // Every category of the championship can head a run, listed or not.
    void readCategoryLines()
    {
        // The longest heat name, by characters, among the open event's results. On ties the first
        // one read is kept; with no results it stays empty.
        data::Dataset heats(m_dm.Zconet, QStringLiteral("zevctlHeats"),
                      {QStringLiteral("select distinct BATERIA from RESULTADOS"), QStringLiteral("where COD_EVENTO=:cod_evento")});
        heats.setParam(QStringLiteral("cod_evento"), m_dm.qryEvento.integer(QStringLiteral("codigo")));
        heats.open();
        QString widest;
        eachRow(heats, [&](int) {
            const QString heat = heats.text(QStringLiteral("BATERIA"));
            if (heat.size() > widest.size())
                widest = heat;
        });

        data::Dataset all(m_dm.Zconet, QStringLiteral("zevctlCategories"),
                    {QStringLiteral("select * from categoria"), QStringLiteral("where COD_CAMPEONATO=:COD_CAMPEONATO"),
                     QStringLiteral("order by CATEGORIA")});
        all.setParam(QStringLiteral("COD_CAMPEONATO"), m_dm.qryEvento.integer(QStringLiteral("cod_campeonato")));
        all.open();
        // Every category of the championship in name order, including those with no results, since
        // any one can head a run.
        eachRow(all, [&](int) {
            const auto isN = [&](const char *column) { return all.text(QLatin1String(column)) == QLatin1String("N"); };
            const Subject category = Subject::category(all.integer(QStringLiteral("CODIGO")), all.text(QStringLiteral("CATEGORIA")));
            // Measured as on the pages only when LISTA, MATA_MATA and SHARKTANK all hold exactly
            // "N".
            checkCategoryTexts(m_report, category, {category.name, widest}, isN("LISTA") && isN("MATA_MATA") && isN("SHARKTANK"));
        });
    }

    // Every vehicle, since a pairing may name any: one row at a time with the
    // programs' own vehicle query, so that memory holds two photos at most.
    void readVehicles()
    {
        // Only the codes are held. The full vehicle row, with both photo blobs, is fetched one
        // code at a time.
        data::Dataset codes(m_dm.Zconet, QStringLiteral("zevctlVehicles"),
                      {QStringLiteral("select CODIGO from VEICULO"), QStringLiteral("order by CODIGO")});
        codes.open();
        data::Dataset vehicle(m_dm.Zconet, QStringLiteral("qryDadosPiloto"), data::vehicleQueryText());
        eachRow(codes, [&](int) {
            // Closed, given the next code and reopened, so each pass reads exactly one vehicle's
            // row.
            vehicle.close();
            vehicle.setParam(QStringLiteral("CODIGO"), codes.integer(QStringLiteral("CODIGO")));
            vehicle.open();
            checkVehicle(vehicleRow(vehicle));
        });
    }

    void checkVehicle(const VehicleRow &row)
    {
        const Subject subject = row.subject();
        checkPicture(m_report, subject, PictureRole::DriverPhoto, m_scratch.path(), row.photoName, row.photo, row.hasPhoto);
        checkPicture(m_report, subject, PictureRole::CarPhoto, m_scratch.path(), row.carPhotoName, row.carPhoto, row.hasCarPhoto);
        // True only when `readPages` ran and placed this vehicle on row 9 or 10 of some page.
        checkVehicleTexts(m_report, row, m_lastRows.contains(row.code));
        if (row.hasPhoto)
            notePictureName(subject, QStringLiteral("driver photo"), row.photoName, row.photo);
        if (row.hasCarPhoto)
            notePictureName(subject, QStringLiteral("car photo"), row.carPhotoName, row.carPhoto);
    }

    // All programs share the photo folder and read photos back by name, so
    // one name with two contents shows one picture in the other's place.
    void notePictureName(const Subject &subject, const QString &what, const QString &name, const QByteArray &bytes)
    {
        // Unnamed pictures are skipped; they cannot collide.
        if (name.isEmpty())
            return;
        // Contents are compared by hash. The first picture to use a name becomes the reference,
        // and each later picture under that name with a different hash is reported against it.
        const size_t content = qHash(bytes);
        const auto first = m_names.constFind(name);
        if (first == m_names.cend()) {
            m_names.insert(name, {subject, what, content});
        } else if (first->content != content) {
            m_report.add("picture-name-shared", subject,
                         QStringLiteral("%1 \"%2\" has the file name of the %3 of %4, with other content")
                             .arg(what, name, first->what, first->subject.text()));
        }
    }

    struct NamedPicture
    {
        Subject subject;
        QString what;
        size_t content;
    };

    // `m_lastRows` holds the vehicle codes seen on rows 9 and 10 of any page; `m_names` maps each
    // picture file name to its first holder.
    const CheckOptions m_options;
    data::TDM m_dm;
    Report m_report;
    QTemporaryDir m_scratch;
    QSet<int> m_lastRows;
    QHash<QString, NamedPicture> m_names;
};

} // namespace

Report checkEvent(const CheckOptions &options)
{
    // Loaded before any check that measures texts against the labels.
    artwork::ensureTypeface();
    return EventCheck(options).run();
}

} // namespace zev::ctl
