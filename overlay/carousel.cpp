// The classification carousel: after a minute without feed, page after page
// of the open event's categories, each with its ten best valid times.
#include "overlaywindow.h"

#include <QScopeGuard>

namespace zev {

namespace {

constexpr int kFirstPageMs = 100; // also the retry after an empty page
constexpr int kPageMs = 5000;

} // namespace

void OverlayWindow::limpadadosClass()
{
    m_classCategory->setText(QString());
    for (const PageRow &row : m_pageRows)
        for (Label *label : {row.number, row.name, row.time})
            label->setText(QString());
    for (LaneState &lane : m_lanes)
        lane.rt.clear();
}

// The idle timer keeps ticking while the feed stays silent, and every tick
// starts the pages again from the first category.
void OverlayWindow::tmrIntervaloTimer()
{
    startCarousel();
}

void OverlayWindow::startCarousel()
{
    limpadadosClass();
    dm.qryCateg.last(); // the first page tick then wraps round to the first category
    showClassification();
    tmrResult.setInterval(kFirstPageMs);
    tmrResult.start();
}

void OverlayWindow::tmrResultTimer()
{
    tmrResult.setInterval(kPageMs);
    tmrResult.stop();
    // Started again however the tick ends while there are categories: a page
    // that the database could not give is asked for again a page later, so the
    // pages come back by themselves once a database that stopped answering
    // answers again.
    const auto startAgain = qScopeGuard([this] {
        if (dm.qryCateg.isOpen())
            tmrResult.start();
    });
    // A step past the last category stays on it once more before wrapping.
    if (dm.qryCateg.eof())
        dm.qryCateg.first();
    else
        dm.qryCateg.next();
    limpadadosClass();
    Dataset &classification = dm.qryListaPilotos;
    classification.first();
    if (classification.rowCount() == 0) {
        tmrResult.setInterval(kFirstPageMs);
    } else {
        m_classCategory->setText(dm.qryCateg.text(QStringLiteral("CATEGORIA")));
        for (int row = 1; row <= int(m_pageRows.size()) && (row == 1 || !classification.eof()); ++row) {
            showPageRow(row, dm.qryDadosVeiculo.text(QStringLiteral("PLACA")),
                        dm.qryDadosVeiculo.text(QStringLiteral("PILOTO")), classification.number(QStringLiteral("min")));
            if (row < int(m_pageRows.size()))
                classification.next(); // each move reads its row's vehicle
        }
    }
}

void OverlayWindow::showPageRow(int row, const QString &placa, const QString &piloto, double best)
{
    const PageRow &labels = m_pageRows[size_t(row - 1)];
    labels.number->setText(placa);
    labels.name->setText(classificationName(row, piloto));
    labels.time->setText(formatBestTime(best));
}

} // namespace zev
