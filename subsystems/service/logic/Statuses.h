#pragma once

#include <QString>

/// The values the program writes into O_SERVIS_PIET.STATUSS, exactly so.
namespace dx::service::status {

/// Every new request starts with it; an empty status counts as this one.
inline const QString NavIzpildits = QStringLiteral("Nav izpildīts");
/// An execution sheet was saved with "Pieteikums nav izpildīts līdz galam".
inline const QString BijaPildits = QStringLiteral("Bija pildīts.");
/// An execution sheet was saved and the work is finished.
inline const QString IrIzpildits = QStringLiteral("Ir izpildīts.");
/// The request was sent to the client for payment or confirmation.
inline const QString GaidaApmaksu = QStringLiteral("Gaida apmaksu vai apstiprinājumu.");
/// The request was printed for execution.
inline const QString IzpildesProcesa = QStringLiteral("Izpildes procesā...");
/// The client rejected the request.
inline const QString KlientsNoraidija = QStringLiteral("Klients noraidīja");

/// True for "Nav izpildīts" and for an empty status.
inline bool IsNotDone(const QString& status) { return status.isEmpty() || status == NavIzpildits; }

}  // namespace dx::service::status
