#pragma once

#include <QString>
#include <QStringList>

/// The texts the sales requests and their execution sheets store and offer,
/// exactly so.
namespace dx::sales {

/// An empty status, or a single blank, counts as this one.
inline const QString kNotDone = QStringLiteral("Nav izpildīts");
/// The status that finishes a request.
inline const QString kDone = QStringLiteral("Ir izpildīts.");

/// The nine statuses of requests and sheets (the request filters offer all).
inline const QStringList& Statuses() {
    static const QStringList list = {kNotDone,
                                     QStringLiteral("Nosūtīts piedāvājums"),
                                     QStringLiteral("Sarunāta demonstrācija"),
                                     QStringLiteral("Gaidām atbildi"),
                                     QStringLiteral("Jāpiezvana pēc laika"),
                                     QStringLiteral("Noslēgts līgums"),
                                     QStringLiteral("Noraidīts"),
                                     QStringLiteral("Nodots dīlerim"),
                                     kDone};
    return list;
}

/// The kinds of contact (KONT_VEIDS of requests and sheets).
inline const QStringList& ContactKinds() {
    static const QStringList list = {
        QStringLiteral("Ienākošais zvans"),   QStringLiteral("Izejošais zvans"),
        QStringLiteral("Ienākošais fakss"),   QStringLiteral("Izejošais fakss"),
        QStringLiteral("Ienākošais e-pasts"), QStringLiteral("Izejošais e-pasts"),
        QStringLiteral("Ienākosā vēstule"),   QStringLiteral("Izejosā vēstule"),
        QStringLiteral("Tiksanās"),           QStringLiteral("Piedāvājums")};
    return list;
}

/// How a request came in (SOURCE).
inline const QStringList& Sources() {
    static const QStringList list = {QStringLiteral("Tālrunis"), QStringLiteral("Fakss"),
                                     QStringLiteral("Pasts"), QStringLiteral("E-pasts"),
                                     QStringLiteral("Darbinieka iesniegums")};
    return list;
}

/// The next actions a sheet offers (NEXT_ACTION; free text is allowed too).
inline const QStringList& NextActions() {
    static const QStringList list = {
        QStringLiteral("Sazvanīties"), QStringLiteral("Aizbraukt pie klienta"),
        QStringLiteral("Nosūtīt e-mail"), QStringLiteral("Nosūtīt līgumu"),
        QStringLiteral("Nosūtīt piedāvājumu"), QString()};
    return list;
}

}  // namespace dx::sales
