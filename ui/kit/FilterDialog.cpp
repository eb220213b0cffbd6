/*
 * Base class for modal filter dialogs. It lays out the two buttons, asks the subclass for the
 * WHERE fragment through BuildWhere, and runs a caller's open callback with that fragment. The
 * apply button sets m_unstored, and OpenList reads and clears it to decide whether choices get
 * stored or replaced. When the database refuses a fragment, OpenList falls back from just-applied
 * choices to stored ones and then to defaults. Each show reads the registered lists again and
 * hooks every combo box popup, so the default button follows the popup's visibility.
 */
#include "kit/FilterDialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

#include "data/Dataset.h"
#include "data/Field.h"
#include "db/DbError.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"

namespace dx::kit {

// Both texts are only the first part of a warning: OpenList appends a newline and the server's
// text of the first refusal.
const QString FilterDialog::kFreshChoicesRefused = QStringLiteral(
    "Ar šo atlasi sarakstu nevar atvērt, tāpēc tā netika saglabāta. Saraksts atvērts ar "
    "iepriekšējo atlasi.");
const QString FilterDialog::kStoredChoicesRefused = QStringLiteral(
    "Ar saglabāto atlasi sarakstu nevar atvērt, tāpēc tā ir atiestatīta. Saraksts atvērts ar "
    "noklusēto atlasi.");

FilterDialog::FilterDialog(const QString& objectName, const QString& title, QWidget* parent)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(title);
    setModal(true);
}

// Creates both buttons as children of the dialog. The returned layout has no parent until the
// caller adds it. It must run before the dialog is shown, since eventFilter uses bbAtlasit.
QLayout* FilterDialog::ButtonRow() {
    bbAtlasit = new QPushButton("Atlasīt", this);
    bbAtlasit->setObjectName("bbAtlasit");
    bbAtlasit->setDefault(true);
    bbAtlikt = new QPushButton("Atlikt", this);
    bbAtlikt->setObjectName("bbAtlikt");
    connect(bbAtlasit, &QPushButton::clicked, this, &FilterDialog::bbAtlasitClick);
    connect(bbAtlikt, &QPushButton::clicked, this, &FilterDialog::bbAtliktClick);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(bbAtlasit);
    row->addWidget(bbAtlikt);
    return row;
}

// The mark is cleared first, so closing by Escape or the window frame returns false. Only Build,
// reached through the apply button here, sets it.
bool FilterDialog::Execute() {
    m_applied = false;
    widgets::Dialogs::exec(*this);
    return m_applied;
}

// Replaces any earlier set of lists rather than adding to it.
void FilterDialog::ReadAgainWhenShown(std::vector<data::Dataset*> lists) {
    m_lists = std::move(lists);
}

void FilterDialog::showEvent(QShowEvent* event) {
    // While a list is dropped down, Enter picks its item: "Atlasīt" is the
    // default button only when none is.
    for (QComboBox* box : findChildren<QComboBox*>()) {
        // view()->window() is the combo's popup container, a separate top-level widget. The
        // property keeps a later show from installing the filter on it twice.
        QWidget* popup = box->view()->window();
        if (popup->property("dxFollowedByApply").toBool()) continue;
        popup->setProperty("dxFollowedByApply", true);
        popup->installEventFilter(this);
    }
    // A chosen key stays chosen while its list is read again.
    if (!m_lists.empty())
        widgets::TryDataAction(this, [&] {
            for (data::Dataset* list : m_lists) list->reopen();
        });
    QDialog::showEvent(event);
}

bool FilterDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched->property("dxFollowedByApply").toBool()) {
        if (event->type() == QEvent::Show) bbAtlasit->setDefault(false);
        if (event->type() == QEvent::Hide) bbAtlasit->setDefault(true);
    }
    // Always passes the event on, so the popup still handles its own Show and Hide.
    return QDialog::eventFilter(watched, event);
}

void FilterDialog::Build() {
    // Also set by OpenList's fallbacks, so Applied() can turn true after a refusal without the
    // user applying anything.
    m_applied = true;
    m_where = BuildWhere();
}

void FilterDialog::bbAtlasitClick() {
    Build();
    // Marks the choices for OpenList to store once a list opens with them; the caller opens the
    // list after accept returns.
    m_unstored = true;
    accept();
}

bool FilterDialog::OpenList(QWidget* parent,
                            const std::function<void(const data::SqlFragment&)>& open) {
    // Only the first refusal is kept, so a warning quotes the refusal of the choices that were
    // dropped, not of a later attempt.
    QString refusal;  // the server's text of the first refusal
    const auto opens = [&] {
        try {
            open(m_where);
            return true;
        } catch (const db::ConnectionLost&) {
            // Not the choices' fault: passed on without resetting anything.
            throw;
        } catch (const db::DbError& e) {
            if (refusal.isEmpty()) refusal = e.message();
            return false;
        }
    };
    const auto warn = [&](const QString& what) {
        widgets::Dialogs::warning(parent, what + "\nSistēmas kļūda: " + refusal);
    };
    // Stays false when TryDataAction catches an exception that escapes opens(), such as a lost
    // connection.
    bool opened = false;
    // A lost connection is restored and said as for any other command, and
    // just-applied choices stay waiting to be stored; a data::DataError shows
    // as an error.
    widgets::TryDataAction(parent, [&] {
        if (opens()) {
            // std::exchange reads and clears the flag in one step, so only choices applied through
            // the button are stored, and only once.
            if (std::exchange(m_unstored, false)) Store();
            opened = true;
            return;
        }
        // Example: fresh choices refused, stored ones accepted. Restore and Build rebuild m_where
        // from storage, the second open succeeds, and the warning quotes the fresh choices'
        // refusal.
        if (std::exchange(m_unstored, false)) {
            Restore();
            Build();
            if (opens()) {
                warn(kFreshChoicesRefused);
                opened = true;
                return;
            }
        }
        // Reached when there were no fresh choices, or when the stored ones were refused too.
        ShowDefaults();
        Build();
        if (opens()) {
            // The defaults are stored so the refused stored choices are not tried again.
            Store();
            warn(kStoredChoicesRefused);
            opened = true;
            return;
        }
        // All attempts failed: the controls and m_where go back to the stored choices, and nothing
        // is written.
        Restore();
        Build();
        widgets::Dialogs::systemError(parent, refusal);
    });
    return opened;
}

void FilterDialog::bbAtliktClick() {
    // The fragment keeps its last built value; only the mark is cleared.
    m_applied = false;
    reject();
}

}  // namespace dx::kit
