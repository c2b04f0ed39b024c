#include "overlay/carousel.h"
#include "core/data/datamodule.h"
#include "core/shell/form.h"
#include "overlay/lanelines.h"
#include "core/shell/mainwindow.h"

#include <QScopeGuard>

namespace zev::overlay {

namespace {

constexpr int kIdleMs = 60000;
constexpr int kFirstPageMs = 100; // also the retry after an empty page
constexpr int kPageMs = 5000;

} // namespace

Carousel::Carousel(QWidget *window, data::TDM &dm)
    : m_dm(dm), m_category(shell::control<shell::Label>(window, QStringLiteral("lblClassCat")))
{
    for (int row = 0; row < int(m_rows.size()); ++row) {
        const QString digits = QStringLiteral("%1").arg(row + 1, 2, 10, QLatin1Char('0'));
        m_rows[size_t(row)] = {shell::control<shell::Label>(window, QStringLiteral("lblClassNum") + digits),
                               shell::control<shell::Label>(window, QStringLiteral("lblClassPil") + digits),
                               shell::control<shell::Label>(window, QStringLiteral("lblClassTempo") + digits)};
    }
    shell::setUpTimer(m_idle, window, "tmrIntervalo", kIdleMs);
    connect(&m_idle, &QTimer::timeout, this, &Carousel::tmrIntervaloTimer);
    shell::setUpTimer(m_pages, window, "tmrResult", kFirstPageMs);
    connect(&m_pages, &QTimer::timeout, this, &Carousel::tmrResultTimer);
}

void Carousel::enable(QTimer &timer)
{
    if (!timer.isActive())
        timer.start();
}

void Carousel::restartIdleCountdown()
{
    m_idle.stop();
    m_idle.start();
}

void Carousel::limpadadosClass()
{
    m_category->setText(QString());
    for (const PageRow &row : m_rows)
        for (shell::Label *label : {row.number, row.name, row.time})
            label->setText(QString());
    Q_EMIT pageCleared();
}

void Carousel::startPages()
{
    limpadadosClass();
    m_dm.qryCateg.last(); // the first page tick then wraps round to the first category
    Q_EMIT pagesStarting();
    m_pages.setInterval(kFirstPageMs);
    m_pages.start();
}

void Carousel::tmrResultTimer()
{
    m_pages.setInterval(kPageMs);
    m_pages.stop();
    // Started again however the tick ends while there are categories: a page
    // that the database could not give is asked for again a page later, so the
    // pages come back by themselves once a database that stopped answering
    // answers again.
    const auto startAgain = qScopeGuard([this] {
        if (m_dm.qryCateg.isOpen())
            m_pages.start();
    });
    // A step past the last category stays on it once more before wrapping.
    if (m_dm.qryCateg.eof())
        m_dm.qryCateg.first();
    else
        m_dm.qryCateg.next();
    limpadadosClass();
    data::Dataset &classification = m_dm.qryListaPilotos;
    classification.first();
    if (classification.rowCount() == 0) {
        m_pages.setInterval(kFirstPageMs);
        return;
    }
    m_category->setText(m_dm.qryCateg.text(QStringLiteral("CATEGORIA")));
    for (int row = 1; row <= int(m_rows.size()) && (row == 1 || !classification.eof()); ++row) {
        showPageRow(row, m_dm.qryDadosVeiculo.text(QStringLiteral("PLACA")),
                    m_dm.qryDadosVeiculo.text(QStringLiteral("PILOTO")), classification.number(QStringLiteral("min")));
        if (row < int(m_rows.size()))
            classification.next(); // each move reads its row's vehicle
    }
}

void Carousel::showPageRow(int row, const QString &placa, const QString &piloto, double best)
{
    const PageRow &labels = m_rows[size_t(row - 1)];
    labels.number->setText(placa);
    labels.name->setText(classificationName(row, piloto));
    labels.time->setText(formatBestTime(best));
}

} // namespace zev::overlay
