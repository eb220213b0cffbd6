/*
 * A small non-modal tool window listing workdays with no time entry. It offers a button that
 * closes the notice and then runs the supplied openSheets callback. The constructor builds the
 * label from Text, the two buttons and their layout. Because the widget deletes itself on closing,
 * either button ends its life.
 */
#include "upcoming/MissingEntriesNotice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace dx::upcoming {

MissingEntriesNotice::MissingEntriesNotice(const QList<QDate>& days,
                                           std::function<void()> openSheets, QWidget* parent)
    : QWidget(parent, Qt::Tool) {
    setObjectName("MissingEntriesNotice");
    setWindowTitle("Trūkst izpildes lapu");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* text = new QLabel(Text(days), this);
    text->setObjectName("lbDienas");
    text->setWordWrap(true);
    auto* open = new QPushButton("Atvērt izpildes lapas", this);
    open->setObjectName("btnIzpildesLapas");
    // An empty callback disables the button, and the lambda also checks it before calling.
    open->setEnabled(bool(openSheets));
    auto* dismiss = new QPushButton("Aizvērt", this);
    dismiss->setObjectName("btnAizvert");
    // The notice is closed first and the callback runs afterwards, using the copy of openSheets
    // captured in the lambda.
    connect(open, &QPushButton::clicked, this, [this, openSheets] {
        this->close();
        if (openSheets) openSheets();
    });
    connect(dismiss, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(open);
    buttons->addWidget(dismiss);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);
}

QString MissingEntriesNotice::Text(const QList<QDate>& days) {
    QStringList dates;
    for (const QDate& d : days) dates << d.toString("dd.MM.yyyy");
    // Dates are joined with ", " after a line break. An empty list leaves only the heading and the
    // line break.
    return "Šajās darba dienās jums nav ne izpildes lapas, ne dienas atzīmes:\n" + dates.join(", ");
}

}  // namespace dx::upcoming
