#include "tools/zevctl/render.h"
#include "core/data/datamodule.h"
#include "faceoff/faceoffprogram.h"
#include "faceoff/faceoffwindow.h"
#include "core/text/failure.h"
#include "overlay/overlayprogram.h"
#include "tools/zevctl/screens.h"
#include "core/shell/fillkey.h"
#include "core/shell/widgets.h"

#include <QDir>
#include <QFontMetrics>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <memory>
#include <span>

namespace zev::ctl {

namespace {

// The feed of a screen never opens: its reconnect tick is stopped, and this
// long should anything arm it again.
constexpr int kNoReconnectMs = 24 * 60 * 60 * 1000;
// Posted work (layouts, repaints) that may post more in turn.
constexpr int kSettlePasses = 3;
constexpr int kFileNamePartLength = 48;

// ---- The programs' screens

// What the operator does to a screen before it goes on air.
enum class OperatorSetUp {
    None,
    HideSetUpControls, // a click on the background: the camera box and the diagnostic views go
    BarOnly,           // and a double-click: the window shrinks to the bar
};

struct ScreenKind
{
    const char *name;
    shell::ProgramProfile (*profile)();
    OperatorSetUp setUp;
};

const ScreenKind kTemposTv{"tempos-tv", [] { return overlay::overlayProgram(QStringLiteral("tempos-tv"), overlay::temposTvVariant()); },
                           OperatorSetUp::HideSetUpControls};
const ScreenKind kTemposTvV3{"tempos-tv-v3",
                             [] { return overlay::overlayProgram(QStringLiteral("tempos-tv-v3"), overlay::temposTvV3Variant()); },
                             OperatorSetUp::BarOnly};
// Its run panel never comes to the front, so its set-up controls never show.
const ScreenKind kClassTv{"class-tv", [] { return overlay::overlayProgram(QStringLiteral("class-tv"), overlay::classTvVariant()); },
                          OperatorSetUp::None};
const ScreenKind kTelaLista{"tela-lista", &faceoff::telaListaProgram, OperatorSetUp::None};

const ScreenKind *const kPairingScreens[] = {&kTemposTv, &kTemposTvV3, &kTelaLista};
const ScreenKind *const kClassificationScreens[] = {&kTemposTv, &kClassTv};

using Screens = std::span<const ScreenKind *const>;

// The screens of a render that the options ask for: one, or all.
QList<const ScreenKind *> asked(Screens screens, const RenderOptions &options)
{
    QList<const ScreenKind *> chosen;
    for (const ScreenKind *kind : screens)
        if (options.screen.isEmpty() || options.screen == QLatin1String(kind->name))
            chosen << kind;
    return chosen;
}

QStringList namesOf(Screens screens)
{
    QStringList names;
    for (const ScreenKind *kind : screens)
        names << QLatin1String(kind->name);
    return names;
}

// One program started as its entry point starts it, without the desktop's
// part (the guard against a second copy, the status socket, the showing: a
// window paints the same unshown), told where the console is instead of
// discovering it, and set up as the operator sets it up before going on air.
// The tool hands it the console's records.
class Screen
{
public:
    // `settings` have the screen's own discovery send nothing and wait for
    // nothing (see screenSettings).
    Screen(const ScreenKind &kind, const text::Settings &settings, const QString &host) : m_kind(kind)
    {
        shell::ProgramProfile profile = kind.profile();
        // The database is reached on the console's host below, never first on this machine.
        profile.data.openAtCreation = false;
        m_program = std::make_unique<shell::Program>(profile, settings,
                                              shell::StartOptions{.singleInstance = false, .statusServer = false, .show = false});
        if (m_program->start() != shell::Program::Outcome::Started)
            throw text::Failure(QStringLiteral("%1 did not start: %2").arg(QLatin1String(kind.name), m_program->failure()));
        // What discovery and the link's first tick bring a screen: its database
        // on the console's host and, in the face-off screen, leave to show.
        m_program->useConsoleAt(host);
        setUpAsOperator();
        m_logFrom = window().views.mLog->lines().size();
    }

    const char *name() const { return m_kind.name; }
    shell::MainWindow &window() const { return m_program->window(); }
    data::TDM &dm() const { return m_program->dm(); }
    template <typename Window>
    Window &as() const { return static_cast<Window &>(window()); }

    // One block as the console sends it, through the program's record loop.
    void feed(const QString &block) { window().link.handleBlock(block); }

    QImage picture(Background background)
    {
        settle();
        return renderWindow(window(), background);
    }

    // What the program wrote into its failure log since it was set up, or since last asked.
    QStringList takeLogged()
    {
        const QStringList &lines = window().views.mLog->lines();
        const QStringList fresh = lines.mid(m_logFrom);
        m_logFrom = lines.size();
        return fresh;
    }

private:
    void setUpAsOperator()
    {
        if (m_kind.setUp == OperatorSetUp::None)
            return;
        auto &run = as<overlay::OverlayWindow>();
        run.imgFundoClick();
        if (m_kind.setUp == OperatorSetUp::BarOnly)
            run.imgFundoDblClick();
    }

    // What the record loop left posted is done first. Nothing else is
    // waited for: database calls end before the records that make them, and
    // no timer runs here, so the pages and the cards stay where the records
    // and ticks left them. The clock shows the time, as a running program's does.
    void settle()
    {
        for (int pass = 0; pass < kSettlePasses; ++pass)
            QCoreApplication::sendPostedEvents();
        if (window().tmrHora.isActive())
            window().tmrHoraTimer();
    }

    const ScreenKind &m_kind;
    std::unique_ptr<shell::Program> m_program;
    qsizetype m_logFrom = 0;
};

// ---- The console's database as the tool reads it

// What the console sends about a lane's vehicle before an "Alinhar".
struct LaneTexts
{
    int code = 0;
    QString number, driver, nickname, car, category, heat;
};

// The lane texts' keys, "...A" and "...B", in the console's order.
constexpr std::pair<const char *, QString LaneTexts::*> kLaneTextKeys[] = {
    {"num_piloto", &LaneTexts::number}, {"pil", &LaneTexts::driver},      {"apelido", &LaneTexts::nickname},
    {"car", &LaneTexts::car},           {"cat", &LaneTexts::category},     {"Bat", &LaneTexts::heat},
};

QStringList vehicleColumns(const QString &where)
{
    return {QStringLiteral("select CODIGO, PLACA, PILOTO, APELIDO, VEICULO from VEICULO"), where,
            QStringLiteral("order by CODIGO")};
}

class RaceData
{
public:
    RaceData(const text::Settings &settings, const QString &host)
        : m_dm(data::DataModuleProfile{.openAtCreation = false, .eventQueryWithLogo = false, .afterScrollChain = false}, settings),
          m_lastRun(m_dm.Zconet, QStringLiteral("zevctlLastRun"),
                    {QStringLiteral("select categoria.CATEGORIA, RESULTADOS.BATERIA from RESULTADOS"),
                     QStringLiteral("left join categoria on categoria.CODIGO = RESULTADOS.COD_CATEGORIA"),
                     QStringLiteral("where RESULTADOS.COD_EVENTO=:evento and RESULTADOS.COD_VEICULO=:veiculo"),
                     QStringLiteral("order by RESULTADOS.CODIGO desc limit 1")})
    {
        try {
            m_dm.pointAt(host);
        } catch (const text::Failure &failure) {
            throw text::Failure(QStringLiteral("the console's database on %1: %2").arg(host, failure.message()));
        }
    }

    LaneTexts vehicle(int code)
    {
        data::Dataset one(m_dm.Zconet, QStringLiteral("zevctlVehicle"), vehicleColumns(QStringLiteral("where CODIGO=:codigo")));
        one.setParam(QStringLiteral("codigo"), code);
        one.open();
        if (one.rowCount() == 0)
            throw text::Failure(QStringLiteral("no vehicle with code %1 in VEICULO").arg(code));
        one.first();
        return texts(one);
    }

    // Every vehicle, in the order of their codes.
    QList<LaneTexts> field()
    {
        data::Dataset all(m_dm.Zconet, QStringLiteral("zevctlField"), vehicleColumns({}));
        all.open();
        QList<LaneTexts> vehicles;
        for (int row = 0; row < all.rowCount(); ++row) {
            row == 0 ? all.first() : all.next();
            vehicles << texts(all);
        }
        return vehicles;
    }

private:
    // The category and heat are those of the vehicle's last run at the open event.
    LaneTexts texts(const data::Dataset &vehicle)
    {
        LaneTexts lane{.code = vehicle.integer(QStringLiteral("CODIGO")),
                       .number = vehicle.text(QStringLiteral("PLACA")),
                       .driver = vehicle.text(QStringLiteral("PILOTO")),
                       .nickname = vehicle.text(QStringLiteral("APELIDO")),
                       .car = vehicle.text(QStringLiteral("VEICULO")),
                       .category = {},
                       .heat = {}};
        m_lastRun.close();
        m_lastRun.setParam(QStringLiteral("evento"), m_dm.qryEvento.integer(QStringLiteral("codigo")));
        m_lastRun.setParam(QStringLiteral("veiculo"), lane.code);
        m_lastRun.open();
        if (m_lastRun.rowCount() > 0) {
            m_lastRun.first();
            lane.category = m_lastRun.text(QStringLiteral("CATEGORIA"));
            lane.heat = m_lastRun.text(QStringLiteral("BATERIA"));
        }
        return lane;
    }

    data::TDM m_dm;
    data::Dataset m_lastRun;
};

// ---- Records

QString laneBlock(overlay::Lane lane, const LaneTexts &vehicle)
{
    const QString letter = lane == overlay::Lane::A ? QStringLiteral("A") : QStringLiteral("B");
    QStringList records{QStringLiteral("cod_piloto%1:%2").arg(letter).arg(vehicle.code)};
    for (const auto &[key, text] : kLaneTextKeys)
        records << QStringLiteral("%1%2:%3").arg(QLatin1String(key), letter, vehicle.*text);
    return records.join(QLatin1Char('@')) + QLatin1Char('@');
}

// A pairing as the console announces it: each lane's code and texts, then "Alinhar".
QStringList pairingBlocks(const LaneTexts &a, const LaneTexts &b)
{
    return {laneBlock(overlay::Lane::A, a), laneBlock(overlay::Lane::B, b), QStringLiteral("Alinhar:@")};
}

// Records written one a line, or separated by "@", as one block of the console's.
QString recordBlock(const QString &records)
{
    static const QRegularExpression separators(QStringLiteral("[@\\r\\n]+"));
    const QStringList pieces = records.split(separators, Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.join(QLatin1Char('@')) + QLatin1Char('@');
}

// ---- A render

text::Settings screenSettings(text::Settings settings, const QString &photoFolder, Background background)
{
    settings.output = background == Background::Transparent ? text::Output::FillKey : text::Output::KeyColour;
    // Discovery to loopback port 0 sends nothing, and waits for nothing.
    settings.discoveryAddress = QStringLiteral("127.0.0.1");
    settings.discoveryPort = 0;
    settings.discoveryWaitMs = 0;
    settings.reconnectMs = kNoReconnectMs;
    settings.windowPosition.reset();
    settings.photoFolder = photoFolder;
    return settings;
}

// What every render shares: the console found once, its database, a photo
// folder of its own for the screens, and the output folder.
class Session
{
public:
    explicit Session(const RenderOptions &options)
        : m_options(options),
          m_settings(consoleSettings(options.console)),
          m_host(consoleHost(options.console, m_settings)),
          m_data(m_settings, m_host)
    {
        if (!m_photos.isValid())
            throw text::Failure(QStringLiteral("no temporary photo folder: %1").arg(m_photos.errorString()));
        if (!QDir().mkpath(options.outDir))
            throw text::Failure(QStringLiteral("cannot create the folder %1").arg(options.outDir));
    }

    RaceData &data() { return m_data; }
    Background background() const { return m_options.background; }

    std::unique_ptr<Screen> start(const ScreenKind &kind)
    {
        return std::make_unique<Screen>(kind, screenSettings(m_settings, m_photos.path(), m_options.background), m_host);
    }

    void write(const QImage &image, const QString &fileName)
    {
        const QString path = QDir(m_options.outDir).filePath(fileName);
        QImageWriter writer(path, "png");
        if (!writer.write(image))
            throw text::Failure(QStringLiteral("cannot write %1: %2").arg(path, writer.errorString()));
        m_rendered.files << path;
    }

    void write(Screen &screen, const QString &fileName)
    {
        write(screen.picture(m_options.background), fileName);
        keepLog(screen);
    }

    void keepLog(Screen &screen)
    {
        for (const QString &line : screen.takeLogged())
            m_rendered.logged << QStringLiteral("%1: %2").arg(QLatin1String(screen.name()), line);
    }

    Rendered rendered() const { return m_rendered; }

private:
    const RenderOptions m_options;
    const text::Settings m_settings;
    const QString m_host;
    RaceData m_data;
    QTemporaryDir m_photos;
    Rendered m_rendered;
};

// ---- Classification

bool sameCategory(const QString &name, const QString &asked)
{
    return name.trimmed().compare(asked.trimmed(), Qt::CaseInsensitive) == 0;
}

// The pages as the carousel shows them once the feed has been silent for a
// minute: the idle tick, then a page tick each, until a whole cycle has gone
// by (the step past the last category stays on it once more). Pages are
// numbered in their order on air; a category without times has none.
void renderPages(Session &session, const ScreenKind &kind, const QString &category)
{
    const std::unique_ptr<Screen> screen = session.start(kind);
    overlay::Carousel &carousel = screen->as<overlay::OverlayWindow>().carousel();
    const data::Dataset &categories = screen->dm().qryCateg;
    carousel.tmrIntervaloTimer();
    QSet<int> shown;
    for (int tick = 0; tick < categories.rowCount() + 2; ++tick) {
        carousel.tmrResultTimer();
        const int code = categories.integer(QStringLiteral("CODIGO"));
        if (screen->dm().qryListaPilotos.rowCount() == 0 || shown.contains(code))
            continue;
        shown << code;
        const QString name = categories.text(QStringLiteral("CATEGORIA"));
        if (!category.isEmpty() && !sameCategory(name, category))
            continue;
        QString part = fileNamePart(name);
        if (part.isEmpty())
            part = QStringLiteral("category-%1").arg(code);
        session.write(*screen, QStringLiteral("%1-%2-%3.png").arg(QLatin1String(kind.name), part).arg(shown.size()));
    }
    session.keepLog(*screen);
}

// ---- The field

constexpr QRgb kSheetColour = qRgb(28, 32, 38);
constexpr int kCaptionPx = 20;
constexpr int kSheetPad = 12;
constexpr int kCaptionHeight = 30;

struct FieldCell
{
    LaneTexts vehicle;
    QImage lanePanel;
    QImage card;
};

// What the field takes from a screen: where each lane's part of it lies, the
// part of the cell it fills, and what follows each pairing.
struct FieldPart
{
    const ScreenKind *kind;
    QRect (*where)(overlay::Lane);
    QImage FieldCell::*into;
    void (*afterPairing)(Screen &);
};

const FieldPart kFieldParts[] = {
    {&kTemposTv, &lanePanelRect, &FieldCell::lanePanel, [](Screen &) {}},
    // The hide tick takes the cards away as it does 6 s after a reveal, so
    // that the next "Alinhar" shows them again.
    {&kTelaLista, &cardRect, &FieldCell::card,
     [](Screen &screen) { screen.as<faceoff::FaceoffWindow>().hideTimer().tmrEscondeTimer(); }},
};

// Every vehicle of the cells through one screen, two at a time as pairings.
void throughScreen(Session &session, const FieldPart &part, QList<FieldCell> &cells)
{
    const std::unique_ptr<Screen> screen = session.start(*part.kind);
    for (qsizetype first = 0; first < cells.size(); first += 2) {
        // An odd one out runs in both lanes.
        const qsizetype second = qMin(first + 1, cells.size() - 1);
        for (const QString &block : pairingBlocks(cells[first].vehicle, cells[second].vehicle))
            screen->feed(block);
        const QImage picture = screen->picture(session.background());
        cells[first].*part.into = picture.copy(part.where(overlay::Lane::A));
        if (second != first)
            cells[second].*part.into = picture.copy(part.where(overlay::Lane::B));
        part.afterPairing(*screen);
    }
    session.keepLog(*screen);
}

QString captionOf(const LaneTexts &vehicle)
{
    return QStringLiteral("%1  \u00b7  #%2  \u00b7  %3").arg(QString::number(vehicle.code), vehicle.number, vehicle.driver);
}

QImage drawSheet(const QList<FieldCell> &cells, Background background)
{
    QSize lane, card;
    for (const FieldCell &cell : cells) {
        lane = lane.expandedTo(cell.lanePanel.size());
        card = card.expandedTo(cell.card.size());
    }
    const FieldSheet layout(lane, card, int(cells.size()));
    QImage sheet(layout.size(), QImage::Format_ARGB32);
    sheet.fill(kSheetColour);
    QPainter painter(&sheet);
    const QFont font = shell::onAirFont(kCaptionPx, true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (int i = 0; i < int(cells.size()); ++i) {
        // A transparent key stays transparent on the sheet.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(layout.laneAt(i).topLeft(), cells[i].lanePanel);
        painter.drawImage(layout.cardAt(i).topLeft(), cells[i].card);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const QRect caption = layout.captionAt(i);
        painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(font).elidedText(captionOf(cells[i].vehicle), Qt::ElideRight, caption.width()));
    }
    painter.end();
    return background == Background::Key ? sheet.convertToFormat(QImage::Format_RGB32) : sheet;
}

} // namespace

QImage renderWindow(QWidget &window, Background background)
{
    if (background == Background::Transparent)
        return shell::renderAlpha(window).convertToFormat(QImage::Format_ARGB32);
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QString fileNamePart(const QString &text)
{
    QString part;
    for (const QChar c : text.normalized(QString::NormalizationForm_KD)) {
        if (c.isMark())
            continue; // the accents of letters that stay
        if (c.unicode() < 128 && c.isLetterOrNumber())
            part += c.toLower();
        else if (!part.isEmpty() && !part.endsWith(QLatin1Char('-')))
            part += QLatin1Char('-');
    }
    part.truncate(kFileNamePartLength);
    while (part.endsWith(QLatin1Char('-')))
        part.chop(1);
    return part;
}

// From the layout, not the window: a photo's control takes the size of its photo.
QRect lanePanelRect(overlay::Lane lane)
{
    const QRect a = designRect("tempos-tv", "fotoPilotoA");
    const QRect b = designRect("tempos-tv", "fotoPilotoB");
    const int bottom = qMax(a.bottom(), b.bottom());
    const int right = overlay::temposTvVariant().window.clientSize.width() - 1;
    return lane == overlay::Lane::A ? QRect(QPoint(0, 0), QPoint(a.right(), bottom)) : QRect(QPoint(b.left(), 0), QPoint(right, bottom));
}

QRect cardRect(overlay::Lane lane)
{
    return designRect("tela-lista", lane == overlay::Lane::A ? "pnlPilotoA" : "pnlPilotoB");
}

QStringList pairingScreens()
{
    return namesOf(kPairingScreens);
}

QStringList classificationScreens()
{
    return namesOf(kClassificationScreens);
}

Rendered renderPairing(const RenderOptions &options, int codeA, int codeB, const QString &records)
{
    Session session(options);
    const QStringList blocks = pairingBlocks(session.data().vehicle(codeA), session.data().vehicle(codeB));
    const QString times = recordBlock(records);
    for (const ScreenKind *kind : asked(kPairingScreens, options)) {
        const std::unique_ptr<Screen> screen = session.start(*kind);
        for (const QString &block : blocks)
            screen->feed(block);
        if (!times.isEmpty())
            screen->feed(times);
        session.write(*screen, QStringLiteral("%1.png").arg(QLatin1String(kind->name)));
    }
    return session.rendered();
}

Rendered renderClassification(const RenderOptions &options, const QString &category)
{
    Session session(options);
    for (const ScreenKind *kind : asked(kClassificationScreens, options))
        renderPages(session, *kind, category);
    if (session.rendered().files.isEmpty()) {
        throw text::Failure(category.isEmpty()
                          ? QStringLiteral("no category of the open event has a valid time: there is no page")
                          : QStringLiteral("no page for \"%1\": no category of that name with a valid time in the open event")
                                .arg(category));
    }
    return session.rendered();
}

Rendered renderField(const RenderOptions &options)
{
    Session session(options);
    const QList<LaneTexts> field = session.data().field();
    if (field.isEmpty())
        throw text::Failure(QStringLiteral("VEICULO has no row: there is no field to show"));
    const qsizetype sheets = (field.size() + FieldSheet::kMaxCells - 1) / FieldSheet::kMaxCells;
    for (qsizetype sheet = 0; sheet < sheets; ++sheet) {
        QList<FieldCell> cells;
        for (const LaneTexts &vehicle : field.mid(sheet * FieldSheet::kMaxCells, FieldSheet::kMaxCells))
            cells << FieldCell{vehicle, {}, {}};
        for (const FieldPart &part : kFieldParts)
            throughScreen(session, part, cells);
        session.write(drawSheet(cells, session.background()),
                      sheets == 1 ? QStringLiteral("field.png") : QStringLiteral("field-%1.png").arg(sheet + 1));
    }
    return session.rendered();
}

FieldSheet::FieldSheet(QSize lanePanel, QSize card, int cells)
    : m_lane(lanePanel),
      m_card(card),
      m_cell(qMax(lanePanel.width(), card.width()) + 2 * kSheetPad,
             kSheetPad + kCaptionHeight + kSheetPad / 2 + lanePanel.height() + kSheetPad / 2 + card.height() + kSheetPad),
      m_cells(qMax(1, cells))
{
}

QSize FieldSheet::size() const
{
    const int columns = qMin(m_cells, kColumns);
    const int rows = (m_cells + columns - 1) / columns;
    return {columns * m_cell.width(), rows * m_cell.height()};
}

QPoint FieldSheet::cellOrigin(int cell) const
{
    return {cell % kColumns * m_cell.width() + kSheetPad, cell / kColumns * m_cell.height() + kSheetPad};
}

QRect FieldSheet::captionAt(int cell) const
{
    return {cellOrigin(cell), QSize(m_cell.width() - 2 * kSheetPad, kCaptionHeight)};
}

QRect FieldSheet::laneAt(int cell) const
{
    return {cellOrigin(cell) + QPoint(0, kCaptionHeight + kSheetPad / 2), m_lane};
}

QRect FieldSheet::cardAt(int cell) const
{
    const int inner = m_cell.width() - 2 * kSheetPad;
    return {laneAt(cell).bottomLeft() + QPoint((inner - m_card.width()) / 2, 1 + kSheetPad / 2), m_card};
}

} // namespace zev::ctl
