#pragma once

#include <QDate>
#include <QList>
#include <QWidget>
#include <functional>

namespace dx::upcoming {

/// The small notice of missing time entries: the workdays without a sheet
/// or a day mark, and a link to the execution sheets ("Atvērt izpildes
/// lapas", disabled without `openSheets`). Not modal; it closes itself when
/// the link is followed or "Aizvērt" pressed, and is deleted on closing.
class MissingEntriesNotice : public QWidget {
    Q_OBJECT
public:
    MissingEntriesNotice(const QList<QDate>& days, std::function<void()> openSheets,
                         QWidget* parent);

    /// The notice's text for the days.
    static QString Text(const QList<QDate>& days);
};

}  // namespace dx::upcoming
