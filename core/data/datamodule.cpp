/*
 * Sets up one database connection and five queries on it, shaped by the profile and the settings.
 * pointAt reconnects to a host and reopens organiser, event and categories, each taking its
 * parameter from the row read just before. With afterScrollChain, moving the category cursor
 * reopens the driver listing for that category, and moving that cursor reopens the vehicle query.
 * Opening qryCateg therefore cascades down to qryDadosVeiculo.
 */
#include "core/data/datamodule.h"

namespace zev::data {

// Both forms end with limit 1, so qryEvento holds at most one row; the logo form adds the two logo
// columns.
static QStringList eventQueryText(bool withLogo)
{
    return {
        withLogo ? QStringLiteral("select campeonato.campeonato, evento.codigo, evento.IMG_LOGO_EVENTO,"
                                  "evento.ARQ_LOGO_EVENTO ,evento.COMPRIMENTO_PISTA,evento.cod_campeonato, "
                                  "evento.evento, evento.data, evento.local")
                 : QStringLiteral("select campeonato.campeonato, evento.codigo,  evento.COMPRIMENTO_PISTA,"
                                  "evento.cod_campeonato, evento.evento, evento.data, evento.local"),
        QStringLiteral("from evento"),
        QStringLiteral("   inner join campeonato on (evento.cod_campeonato = campeonato.codigo)"),
        QStringLiteral("where evento.codigo=:cod_evento"),
        QStringLiteral("order by evento.data desc"),
        QStringLiteral("limit 1"),
    };
}

QStringList vehicleQueryText()
{
    // Placeholders are bound as ':' plus the key, so callers must call setParam with "CODIGO" in
    // this case.
    return {QStringLiteral("select * from veiculo"), QStringLiteral("where CODIGO=:CODIGO")};
}

// Members are initialised in declaration order, so Zconet exists before each Dataset registers
// itself with it. qryListaPilotos returns each vehicle's best valid positive time, excluding heat
// 'T', fastest first.
TDM::TDM(const DataModuleProfile &profile_, const text::Settings &settings)
    : profile(profile_),
      Zconet(QStringLiteral("Zconet")),
      qryOrganizador(Zconet, QStringLiteral("qryOrganizador"), {QStringLiteral("select * from ORGANIZADOR")}),
      qryEvento(Zconet, QStringLiteral("qryEvento"), eventQueryText(profile_.eventQueryWithLogo)),
      qryCateg(Zconet, QStringLiteral("qryCateg"),
               {QStringLiteral("SELECT * FROM categoria"), QStringLiteral("where COD_CAMPEONATO=:COD_CAMPEONATO"),
                QStringLiteral("AND categoria.LISTA = 'N'"), QStringLiteral("AND categoria.MATA_MATA = 'N'"),
                QStringLiteral("AND categoria.SHARKTANK = 'N'"), QStringLiteral("order by CATEGORIA"),
                QString()}),
      qryListaPilotos(Zconet, QStringLiteral("qryListaPilotos"),
                      {QStringLiteral("SELECT RESULTADOS.COD_VEICULO, min(tfinal) as min"),
                       QStringLiteral("FROM RESULTADOS"), QStringLiteral("where COD_EVENTO=:cod_evento"),
                       QStringLiteral("AND ( RESULTADOS.COD_CATEGORIA= :cod_categoria)"),
                       QStringLiteral("AND ( RESULTADOS.BATERIA<> 'T')"), QStringLiteral("and tfinal>0"),
                       QStringLiteral("and status='Valido'"), QStringLiteral("GROUP BY RESULTADOS.COD_VEICULO"),
                       QStringLiteral("ORDER BY  min(tfinal) ")}),
      qryDadosVeiculo(Zconet, QStringLiteral("qryDadosVeiculo"),
                      {QStringLiteral("select * from VEICULO"), QStringLiteral("where codigo=:cod_veiculo")})
{
    // The host stays empty until pointAt, and openDatabase then uses 127.0.0.1.
    Zconet.options() = {QString(), settings.dbPort, settings.dbName, settings.dbUser, settings.dbPassword};
    // Every placeholder gets a value of 0, so any query can be opened before real parameters
    // arrive.
    qryEvento.setParam(QStringLiteral("cod_evento"), 0);
    qryCateg.setParam(QStringLiteral("COD_CAMPEONATO"), 0);
    qryListaPilotos.setParam(QStringLiteral("cod_evento"), 0);
    qryListaPilotos.setParam(QStringLiteral("cod_categoria"), 0);
    qryDadosVeiculo.setParam(QStringLiteral("cod_veiculo"), 0);
    if (profile.afterScrollChain) {
        qryCateg.afterScroll = [this] { qryCategAfterScroll(); };
        qryListaPilotos.afterScroll = [this] { qryListaPilotosAfterScroll(); };
    }
    // Connection::open throws text::Failure when opening fails, and that exception leaves this
    // constructor.
    if (profile.openAtCreation)
        Zconet.open();
}

void TDM::pointAt(const QString &host)
{
    // Closing the connection closes every dataset registered on it, so each open below queries
    // again instead of returning early.
    Zconet.close();
    Zconet.setHost(host);
    Zconet.open();
    qryOrganizador.open();
    qryEvento.close();
    // With no organiser row, value() returns an empty variant and integer() yields 0, so the event
    // with code 0 is looked up.
    qryEvento.setParam(QStringLiteral("cod_evento"), qryOrganizador.integer(QStringLiteral("COD_EVENTO_ABERTO")));
    qryEvento.open();
    qryCateg.close();
    qryCateg.setParam(QStringLiteral("COD_CAMPEONATO"), qryEvento.integer(QStringLiteral("cod_campeonato")));
    // When rows come back, open fires afterScroll; with the chain on, that opens the first
    // category's drivers and then their first vehicle.
    qryCateg.open();
}

void TDM::qryCategAfterScroll()
{
    qryListaPilotos.close();
    qryListaPilotos.setParam(QStringLiteral("cod_categoria"), qryCateg.integer(QStringLiteral("CODIGO")));
    qryListaPilotos.setParam(QStringLiteral("cod_evento"), qryEvento.integer(QStringLiteral("codigo")));
    qryListaPilotos.open();
}

void TDM::qryListaPilotosAfterScroll()
{
    qryDadosVeiculo.close();
    // A driver list with no rows leaves this chain unfired, because open only calls afterScroll
    // when rows came back.
    qryDadosVeiculo.setParam(QStringLiteral("cod_veiculo"), qryListaPilotos.integer(QStringLiteral("COD_VEICULO")));
    qryDadosVeiculo.open();
}

} // namespace zev::data
