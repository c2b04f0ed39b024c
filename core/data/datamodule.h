#pragma once
#include "core/data/dataset.h"
#include "core/text/settings.h"

namespace zev::data {

// What differs between the programs in their data module.
struct DataModuleProfile
{
    bool openAtCreation = false;       // connect before any discovery
    bool eventQueryWithLogo = false;   // the face-off screen also reads the event logo
    bool afterScrollChain = true;      // classification pages follow the category cursor
};

// The data module: the connection to the console's database and the queries
// that every program shares.
class TDM
{
public:
    TDM(const DataModuleProfile &profile, const text::Settings &settings);

    // Closes the connection (and so every query on it), re-points it at the
    // console's host and re-reads organiser, event and categories.
    void pointAt(const QString &host);

    void qryCategAfterScroll();
    void qryListaPilotosAfterScroll();

    const DataModuleProfile profile;
    Connection Zconet;
    Dataset qryOrganizador;
    Dataset qryEvento;
    Dataset qryCateg;
    Dataset qryListaPilotos;
    Dataset qryDadosVeiculo;
};

// Text of the per-lane vehicle queries that each main window adds.
QStringList vehicleQueryText();

} // namespace zev::data
