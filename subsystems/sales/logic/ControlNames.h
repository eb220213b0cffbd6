#pragma once

#include <QString>

/// The objectNames of the controls the sales save checks send the focus to.
/// The sales window gives its controls these names, so a check result
/// becomes a focus change with findChild.
namespace dx::sales::controls {

// Request page.
inline const QString Numurs = QStringLiteral("dbeRNumurs");
inline const QString Klients = QStringLiteral("dblcbRKlients");
inline const QString Telefons = QStringLiteral("dbeRTelefons");
inline const QString PlanLaiks = QStringLiteral("dbeRPlanLaiks");
inline const QString Laiks = QStringLiteral("dbeRLaiks");
inline const QString Nodala = QStringLiteral("dblcbRNodala");
inline const QString Izpilditajs = QStringLiteral("dblcbRIzpilditajs");
inline const QString Pieteicejs = QStringLiteral("dblcbRPieteicejs");
inline const QString Datums = QStringLiteral("dbeRDatums");
inline const QString PlanDat = QStringLiteral("dbeRPlanDat");

// Execution sheet page.
inline const QString IzpKlients = QStringLiteral("dblcbIKlients");
inline const QString IzpIzpilditajs = QStringLiteral("dblcbIIzpilditajs");
inline const QString IzpNodala = QStringLiteral("dblcbINodala");
inline const QString IzpDatums = QStringLiteral("dbeIDatums");
inline const QString IzpStatuss = QStringLiteral("dbcbIStatuss");
inline const QString IzpNextAction = QStringLiteral("dbcbINextAction");
inline const QString IzpNextActDate = QStringLiteral("dbeINextActDate");
inline const QString IzpKm = QStringLiteral("dbeIKm");
inline const QString IzpLaiksNo = QStringLiteral("dbeILaiksNo");
inline const QString IzpLaiksLidz = QStringLiteral("dbeILaiksLidz");

}  // namespace dx::sales::controls
