#pragma once

#include <QString>

/// The objectNames of the controls that the service checks send the focus
/// to. The service window and its dialogs give their controls these names,
/// so a check result can be turned into a focus change with findChild.
namespace dx::service::controls {

// Request page of the service window.
inline const QString Numurs = QStringLiteral("dbeNumurs");
inline const QString Datums = QStringLiteral("dbeDatums");
inline const QString Laiks = QStringLiteral("dbeLaiks");
inline const QString Pieteicejs = QStringLiteral("dblcbPieteicejs");
inline const QString Klients = QStringLiteral("dblcbKlients");
inline const QString Izpilditajs = QStringLiteral("dblcbIzpilditajs");
inline const QString Nodala = QStringLiteral("dblcbNodala");
inline const QString Veids = QStringLiteral("dblcbVeids");
inline const QString Persona = QStringLiteral("cmbPersona");
inline const QString Piezimes = QStringLiteral("dbmPiezimes");
inline const QString PietKlientaMekl = QStringLiteral("edPietKlientaMekl");

// Planned execution dialog (TServisaPiet_plan_izpForm).
inline const QString PlanDat = QStringLiteral("dbePlanDat");
inline const QString PlanLaiks = QStringLiteral("dbePlanLaiks");
inline const QString DarbaIlgums = QStringLiteral("edDarbaIlgums");

// Client confirmation dialog (TServisaPietKlientaApstForm).
inline const QString ApstPersona = QStringLiteral("dbeApstPersona");

// Execution sheet page of the service window.
inline const QString IzpDatums = QStringLiteral("dbeIzpDatums");
inline const QString IzpPasutDat = QStringLiteral("dbeIzpPasutDat");
inline const QString IzpPasutNr = QStringLiteral("dbeIzpPasutNr");
inline const QString IzpPasutPunkts = QStringLiteral("dbeIzpPasutPunkts");
inline const QString IzpKlientaMekl = QStringLiteral("edIzpKlientaMekl");
inline const QString IzpAgents = QStringLiteral("dblcbIzpAgents");
inline const QString IzpVeids = QStringLiteral("dblcbIzpVeids");
inline const QString IzpNodala = QStringLiteral("dblcbIzpNodala");
inline const QString IzpPiezimes = QStringLiteral("dbmIzpPiezimes");
inline const QString IzpKm = QStringLiteral("dbeIzpKm");

// The four periods of a sheet: start, end and the computed duration, in the
// order normal, travel, overtime, overtime travel.
inline const QString TimeStart = QStringLiteral("dbeTimeStart");
inline const QString TimeEnd = QStringLiteral("dbeTimeEnd");
inline const QString NormIlgums = QStringLiteral("edNormIlgums");
inline const QString TimeStartCela = QStringLiteral("dbeTimeStartCela");
inline const QString TimeEndCela = QStringLiteral("dbeTimeEndCela");
inline const QString CelaIlgums = QStringLiteral("edCelaIlgums");
inline const QString TimeStartVirs = QStringLiteral("dbeTimeStartVirs");
inline const QString TimeEndVirs = QStringLiteral("dbeTimeEndVirs");
inline const QString VirsIlgums = QStringLiteral("edVirsIlgums");
inline const QString TimeStartCelaVirs = QStringLiteral("dbeTimeStartCelaVirs");
inline const QString TimeEndCelaVirs = QStringLiteral("dbeTimeEndCelaVirs");
inline const QString CelaVirsIlgums = QStringLiteral("edCelaVirsIlgums");

}  // namespace dx::service::controls
