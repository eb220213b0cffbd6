/*
 * Page of the service window for execution sheets, working on the O_SERVIS_IZP dataset of the
 * shared data module. `Run` dispatches the window's commands to the new, edit, save, cancel, copy,
 * filter and refresh methods. SheetPeriods keeps the sheet's times, and a filter dialog, made on
 * first use, supplies the list's where part. A save checks the sheet, asks about clashes and a
 * signed sheet, then writes the sheet and moves its request on in one record write. After an
 * insert it offers the notices. The dataset's state and row signals keep the controls, the status,
 * the times and the signature label in step.
 */
#include "service/SheetPage.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Session.h"
#include "data/Dataset.h"
#include "data/RecordWrite.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "kit/Checks.h"
#include "kit/GridEntry.h"
#include "service/ServiceRights.h"
#include "service/SheetData.h"
#include "service/SheetFieldCombo.h"
#include "service/SheetNotices.h"
#include "service/SheetPeriods.h"
#include "service/TKlientaParaksts.h"
#include "service/TServisaIzpFiltrs.h"
#include "service/TServisaPietDati.h"
#include "service/TServisaPietSistemasForm.h"
#include "service/logic/RequestFilter.h"
#include "service/logic/SheetClashes.h"
#include "service/logic/SheetPrintout.h"
#include "service/logic/SheetSave.h"
#include "settings/SettingsStore.h"
#include "util/Clock.h"
#include "util/Optional.h"
#include "widgets/DbCheckBox.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLineEdit.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"
#include "widgets/FieldLink.h"
#include "widgets/ReportPreview.h"

namespace dx::service {
namespace {

using widgets::Dialogs;
using widgets::TryDataAction;

}  // namespace

SheetPage::SheetPage(TServisaPietDati& data, const core::Session& session, QWidget* parent)
    : QWidget(parent),
      m_data(data),
      m_session(session),
      m_rights(ServiceRights(session)),
      c(BuildSheetPageControls(*this, data)),
      m_query(SheetListQuery()) {
    // Typing into a field starts an edit only for a user who may edit sheets.
    data.O_SERVIS_IZP.setAutoEdit(m_rights.edit);
    setObjectName("tsIzpildesLapas");
    // The periods object must exist before `O_SERVIS_IZPStateChange` runs at the end of the
    // constructor, because that method uses it.
    m_periods = new SheetPeriods(data.O_SERVIS_IZP, c.periods, this);

    connect(c.dbgIzpLapas, &widgets::DbGrid::titleClicked, this, &SheetPage::dbgIzpLapasTitleClick);
    // Entering the list does all "Atcelt" does.
    kit::CancelOnEnteringGrid(*c.dbgIzpLapas, [this] {
        if (IsEditing()) CancelSheet();
    });
    connect(c.edIzpKlientaMekl, &QLineEdit::textChanged, this, &SheetPage::edIzpKlientaMeklChange);
    connect(c.edIzpKlientaMekl, &QLineEdit::returnPressed, this,
            &SheetPage::edIzpKlientaMeklKeyReturn);
    connect(c.dblcbIzpKlients, &widgets::DbLookupBox::keyChosen, this,
            &SheetPage::dblcbIzpKlientsClick);
    connect(c.dblcbIzpVeids, &widgets::DbLookupBox::keyChosen, this,
            &SheetPage::dblcbIzpVeidsCloseUp);
    connect(c.cmbIzpPersona, &QComboBox::activated, this, &SheetPage::cmbIzpPersonaSelect);
    connect(c.dbcbRekTransp, &QCheckBox::clicked, this, &SheetPage::dbcbRekTranspClick);
    connect(c.dbcbNavIzpild, &QCheckBox::clicked, this, &SheetPage::dbcbRekTranspClick);
    connect(c.cmbIzpTransProc, &QComboBox::currentTextChanged, this,
            &SheetPage::cmbIzpTransProcChange);
    connect(c.btnIzpSistemas, &QPushButton::clicked, this, &SheetPage::btnIzpSistemasClick);
    connect(c.btnCitiParametri, &QPushButton::clicked, this, &SheetPage::btnCitiParametriClick);
    connect(c.btnKlientaParaksts, &QPushButton::clicked, this, [this] { TakeSignature(); });
    connect(c.btnIzpildesLapa, &QPushButton::clicked, this, &SheetPage::PrintSheet);
    connect(&data.O_SERVIS_IZP, &data::Dataset::stateChanged, this,
            &SheetPage::O_SERVIS_IZPStateChange);
    connect(&data.O_SERVIS_IZP, &data::Dataset::currentRowChanged, this,
            &SheetPage::O_SERVIS_IZPRowChange);
    connect(&data.O_SERVIS_IZP, &data::Dataset::rowChanged, this,
            &SheetPage::O_SERVIS_IZPRowChange);

    // Leaving the date or meter field fills the order fields; entering the
    // address list or leaving the search box reloads the client's lists.
    for (QObject* watched : std::initializer_list<QObject*>{c.dbeIzpDatums, c.dbeIzpSkaititajs,
                                                            c.cmbIzpAdrese, c.edIzpKlientaMekl})
        watched->installEventFilter(this);

    // These controls start hidden; `WindowShown` turns them on per organisation.
    c.dbeIzpSkaititajs->setVisible(false);
    c.lblIzpSkaititajs->setVisible(false);
    c.btnIzpSistemas->setVisible(false);
    c.btnCitiParametri->setVisible(false);
    // Sets the controls' enabled state for whatever state the dataset is already in.
    O_SERVIS_IZPStateChange();
}

SheetPage::~SheetPage() = default;

data::Dataset& SheetPage::sheets() { return m_data.O_SERVIS_IZP; }

bool SheetPage::IsEditing() const { return m_data.O_SERVIS_IZP.isEditing(); }

TServisaIzpFiltrs& SheetPage::Filter() {
    // Made on first use with this page as its parent, so each later call returns the same dialog.
    if (!m_filter) m_filter = new TServisaIzpFiltrs(m_data, this);
    return *m_filter;
}

// --- Window events -----------------------------------------------------------

data::Dataset& SheetPage::List() { return sheets(); }

bool SheetPage::Offers(kit::Command command) const {
    // Print and Copy are not offered, and `Run` ignores them.
    return command != kit::Command::Print && command != kit::Command::Copy;
}

void SheetPage::Run(kit::Command command) {
    using kit::Command;
    switch (command) {
        case Command::New:
            NewSheet();
            break;
        case Command::Edit:
            EditSheet();
            break;
        case Command::Save:
            SaveSheet();
            break;
        case Command::Cancel:
            CancelSheet();
            break;
        case Command::QuickCopy:
            QuickCopy();
            break;
        case Command::Reject:
            // When `rejectSheet` is empty, Reject does nothing.
            if (rejectSheet) rejectSheet();
            break;
        case Command::Filter:
            ShowFilter();
            break;
        case Command::Refresh:
            Refresh();
            break;
        case Command::Copy:
        case Command::Print:
            break;
    }
}

void SheetPage::WindowShown(bool active) {
    const bool morvela = m_session.IsMorvelaOrg();
    c.dbeIzpSkaititajs->setVisible(morvela);
    c.lblIzpSkaititajs->setVisible(morvela);
    const bool pelnaks = m_session.IsPelnaksOrg();
    c.btnIzpSistemas->setVisible(pelnaks);
    c.btnCitiParametri->setVisible(pelnaks);
    // The defaults are read each time the window is shown and written back in `WindowClosing`.
    m_defaults = ReadServiceDefaults();
    // The active page shows its list as the stored filter and order give it.
    if (active) Activate();
    loadContacts();
    emit stateChanged();
}

void SheetPage::WindowClosing() {
    // The defaults and the list order are stored first; any edit is then dropped without saving.
    WriteSheetDefaults(m_defaults);
    settings::WriteSettingString(m_query.orderText(), "lapas_order", {});
    if (IsEditing()) CancelSheet();
    Filter().Load();
}

void SheetPage::Activate() {
    Filter().Build();
    // The stored order is restored before `Refresh`, so the list opens already sorted. The bold
    // title marks the column it is sorted by.
    m_query.restoreOrder(ReadSortTexts().sheets);
    c.dbgIzpLapas->datasetModel()->setBoldTitle(m_query.orderField());
    Refresh();
}

bool SheetPage::ShowFilter() {
    // A cancelled filter dialog leaves the list and the command state unchanged.
    if (!Filter().Execute()) return false;
    Refresh();
    emit stateChanged();
    return true;
}

void SheetPage::btnIzpSistemasClick() {
    if (!m_systemsForm) m_systemsForm = new TServisaPietIzmSistemasForm(m_data, this);
    Dialogs::exec(*m_systemsForm);
}

void SheetPage::btnCitiParametriClick() {
    if (!m_otherForm) m_otherForm = new TServisaPietCitieParametriForm(m_data, this);
    Dialogs::exec(*m_otherForm);
}

void SheetPage::Refresh() { refresh(SheetPlace::Keep); }

void SheetPage::refresh(SheetPlace place) {
    // `OpenList` calls the lambda with the filter's where part; the list is reopened inside it.
    Filter().OpenList(this, [&](const data::SqlFragment& where) {
        m_query.setFilter(where);
        RefreshSheetList(sheets(), m_query, place);
    });
    // The current row may differ after the reopen, so the times and the status are recomputed for
    // it.
    m_periods->Recompute();
    showStatus();
}

// --- Commands ----------------------------------------------------------------

void SheetPage::MakeRouteSheet() {
    if (!kit::RequireRight(m_rights.create, this)) return;
    data::Dataset& request = m_data.O_SERVIS_PIET;
    RouteSheetRequest r;
    // With no current request, `r` keeps its defaults and CheckRouteSheet decides what to tell the
    // user.
    if (request.isOpen() && request.currentRow() >= 0) {
        r.isn = request.value("ISN").toInt();
        r.executor = util::OptionalInt(request.value("ISIZPILDITAJS"));
        r.status = request.value("STATUSS").toString();
    }
    const CheckResult check = CheckRouteSheet(r);
    if (!check.ok()) {
        Dialogs::error(this, check.message);
        kit::FocusControl(this, check.focus);
        // Even on refusal, the sheet page is brought up when the current request has an executor.
        if (r.isn != 0 && r.executor) showPage();
        return;
    }
    showPage();
    // An unopened list is opened first, so that `append` has a dataset to work on.
    if (!sheets().isOpen()) Refresh();
    c.dbeIzpDatums->setFocus();
    TryDataAction(this, [&] {
        // The append and the fill run in the same action, so a failing fill ends it after the
        // append.
        sheets().append();
        FillRouteSheet(request, sheets(), util::Clock::today());
    });
    loadContacts();
    emit stateChanged();
}

void SheetPage::NewSheet() {
    if (!kit::RequireRight(m_rights.create, this)) return;
    if (!sheets().isOpen()) Refresh();
    TryDataAction(this, [&] {
        const NewSheetValues values =
            service::NewSheet(sheets().database(), m_defaults, ReadSheetKindMemory());
        sheets().append();
        FillNewSheet(sheets(), values);
    });
    // A new sheet has no client yet, so the address choices and the cached contacts are cleared.
    m_contacts = {};
    c.cmbIzpAdrese->setChoices({});
    c.edIzpKlientaMekl->setEnabled(true);
    c.edIzpKlientaMekl->clear();
    c.edIzpKlientaMekl->setFocus();
    emit stateChanged();
}

void SheetPage::EditSheet() {
    if (!kit::RequireRight(m_rights.edit, this)) return;
    // Kinds 0 to 2 are the agents' day marks ("Laika ieraksti"): marked from
    // the main window, never changed as execution sheets (their save would
    // refuse the kind anyway, after filling order fields they do not have).
    data::Dataset& s = sheets();
    // Only a browsed current row with a non-null kind of 2 or less is refused; a null kind passes.
    if (s.isOpen() && s.currentRow() >= 0 && !s.isEditing() && !s.isNull("DATU_VEIDS") &&
        s.value("DATU_VEIDS").toInt() <= 2) {
        Dialogs::information(this, kDayMarkNotEditable);
        return;
    }
    // When `edit()` fails, the contacts and the command state are left as they were.
    if (!TryDataAction(this, [&] { sheets().edit(); })) return;
    // Picking an address or a person offers the sheet's own client's.
    loadContacts();
    emit stateChanged();
}

void SheetPage::CancelSheet() {
    TryDataAction(this, [&] { sheets().cancel(); });
    m_periods->Recompute();
    emit stateChanged();
}

void SheetPage::QuickCopy() {
    data::Dataset& s = sheets();
    // Copies only a browsed current sheet; during an edit or on an empty list it does nothing.
    if (!s.isOpen() || s.currentRow() < 0 || s.isEditing()) return;
    if (!kit::RequireRight(m_rights.create, this)) return;
    const QVariantMap copy = TakeSheetCopy(s);
    NewSheet();
    // NewSheet may refuse for lack of a right or fail. In that case the dataset is not editing and
    // the copy is dropped.
    if (!s.isEditing()) return;
    // The copy is written after FillNewSheet, so it overrides the new-sheet values wherever it has
    // a writable field.
    TryDataAction(this, [&] { ApplySheetCopy(s, copy); });
    m_periods->Recompute();
    loadContacts();
}

bool SheetPage::SaveSheet() {
    data::Dataset& s = sheets();
    if (!s.isEditing()) return false;
    db::Database& db = s.database();
    // Taken before the write, because after it the dataset is no longer in Insert.
    const bool inserting = s.state() == data::DatasetState::Insert;
    // The kind's shown name comes from the combo box, not the dataset.
    const QString kindName = c.dblcbIzpVeids->currentText();
    const std::optional<int> kind = util::OptionalInt(s.value("DATU_VEIDS"));

    // The kind is remembered even when the checks then refuse the sheet.
    SheetKindMemory memory = ReadSheetKindMemory();
    memory.kind = kind.value_or(-1);
    SheetTimes times = m_periods->Times();
    // PrepareTelephoneConsultation may change `times`, and those changed times are written into
    // the periods only when it returns true.
    const bool telephone = PrepareTelephoneConsultation(times, kindName, util::Clock::time());
    memory.telephoneConsultation = telephone ? 1 : 0;
    WriteSheetKindMemory(memory);
    if (telephone) m_periods->Write(times);

    SheetSaveCheck check;
    try {
        // The times are read again here, so the check sees any telephone change just written.
        check = CheckSheetSave(db, ReadSheetValues(s, m_periods->Times(), kindName),
                               m_session.IsPelnaksOrg());
    } catch (const db::DbError& e) {
        Dialogs::databaseError(this, e);
        return false;
    }
    if (!kit::ShowCheck(this, check.check)) return false;
    if (!confirmClashes()) return false;
    // A signature never stands under times it did not see.
    bool clearSignature = false;
    // Only an edit of an existing sheet whose times or date changed asks. The confirmation sets
    // `clearSignature` when the signature is to be dropped.
    if (!inserting && timesChanged() &&
        !ConfirmSignedSheetChange(this, db, s.value("ISN").toInt(), clearSignature))
        return false;

    // The request's status and the sheet are written and committed together;
    // a failure of either undoes both and leaves the sheet in editing.
    const bool written = TryDataAction(this, [&] {
        // The check's KM reset is applied inside the action, just before the record is written.
        if (check.setKmToZero) s.setValue("KM", 0);
        data::WriteRecord(s, [&] {
            MoveRequestOn(db, s.value("ISPARENT_FLAG").toString(), s.value("ISPARENT").toInt(),
                          s.value("NAV_IZPILD").toInt());
            if (clearSignature) ClearSignature(db, s.value("ISN").toInt());
        });
    });
    // The focus stays where it was: entering the grid would drop the edit.
    if (!written) return false;
    // The next new sheet starts from this inserted sheet's kind, agent and department. A missing
    // kind or department is kept as -1.
    if (inserting) {
        m_defaults.sheetKind = kind.value_or(-1);
        m_defaults.sheetAgent = s.value("ISAGENTS").toInt();
        m_defaults.sheetDepartment = util::OptionalInt(s.value("ISNODALA")).value_or(-1);
    }

    // The request list shows the new status.
    data::Dataset& request = m_data.O_SERVIS_PIET;
    // The request row is reread only when it is the sheet's parent and is not being edited itself.
    if (request.isOpen() && !request.isEditing() && request.currentRow() >= 0 &&
        request.value("ISN").toInt() == s.value("ISPARENT").toInt())
        TryDataAction(this, [&] { request.refreshRecord(); });

    // Notices are offered only for a new sheet, and only after its write has committed.
    if (inserting) sendNotices(s.value("ISN").toInt());
    // The signature label is reread so that it shows the removed signature.
    if (clearSignature) showSignature();
    c.dbgIzpLapas->setFocus();
    emit stateChanged();
    return true;
}

bool SheetPage::confirmClashes() {
    data::Dataset& s = sheets();
    const QVariant day = s.value("DATUMS");
    // DATUMS may arrive as a date-time; only its date part is compared.
    const QDate date =
        day.typeId() == QMetaType::QDateTime ? day.toDateTime().date() : day.toDate();
    std::vector<SheetClash> clashes;
    try {
        clashes = FindSheetClashes(s.database(), s.value("ISN").toInt(),
                                   s.value("ISAGENTS").toInt(), date, m_periods->Times());
    } catch (const db::DbError& e) {
        Dialogs::databaseError(this, e);
        return false;
    }
    // With no clashes the save goes on without asking; otherwise the user's answer decides.
    return clashes.empty() ||
           Dialogs::askYesNo(this, ClashMessage(clashes), QStringLiteral("Brīdinājums"));
}

void SheetPage::sendNotices(int isn) {
    data::Dataset& s = sheets();
    db::Database& db = s.database();
    SavedSheet sheet;
    sheet.isn = isn;
    sheet.client = s.value("ISKLIENT").toInt();
    sheet.agent = s.value("ISAGENTS").toInt();
    sheet.kind = s.value("DATU_VEIDS").toInt();
    sheet.person = s.value("PERSONA").toString();
    sheet.notes = s.value("PIEZIMES").toString();
    sheet.date = s.value("DATUMS").toDate();
    sheet.orderNumber = s.value("PASUT_NR").toString();
    sheet.changed = SheetChangedSystems(s);
    const bool pelnaks = m_session.IsPelnaksOrg();
    // The requester of the window's current request, read as text; it is empty when no request is
    // current.
    const QString listRequester =
        m_data.O_SERVIS_PIET.isOpen() && m_data.O_SERVIS_PIET.currentRow() >= 0
            ? m_data.O_SERVIS_PIET.value("ISPIETEICEJS").toString()
            : QString();
    // Any text SendNotice gives back is shown as an error, and the next notice is still tried.
    auto send = [&](Notice notice, const std::function<NoticeResult()>& compose) {
        const QString shown = SendNotice(db, notice, compose).text;
        if (!shown.isEmpty()) Dialogs::error(this, shown);
    };
    try {
        const SheetNotices plan = PlanSheetNotices(ReadKindMailFlags(db, sheet.kind), sheet.person);
        if (plan.askClient && Dialogs::askYesNo(this, kAskClientNotice))
            send(Notice::Completion, [&] {
                return CompletionNotice(CompletionValues(db, sheet, m_session.OrgName, pelnaks));
            });
        if (plan.askAgents && Dialogs::askYesNo(this, kAskAgentsNotice)) {
            // The requester's name is read only when a current request named one; its text is
            // converted to the agent key.
            const QString requesterName = listRequester.isEmpty()
                                              ? QString()
                                              : ReadAgentContact(db, listRequester.toInt()).name;
            send(Notice::Change,
                 [&] { return ChangeNotice(ChangeValues(db, sheet, pelnaks, requesterName)); });
        }
        // The requester's notice is sent without asking when the plan calls for it.
        if (plan.sendRequester)
            send(Notice::Sheet, [&] { return SheetNotice(SheetValuesForRequester(db, sheet)); });
    } catch (const db::DbError& e) {
        Dialogs::databaseError(this, e);
    }
}

bool SheetPage::OpenOnSheet(int isn) {
    std::optional<SheetKeys> keys;
    // A failed read or an unknown ISN returns false before the list or the filter changes.
    if (!TryDataAction(this, [&] { keys = ReadSheetKeys(sheets().database(), isn); }) || !keys)
        return false;
    // Any edit is dropped before the filter is preset and the list is reopened.
    if (IsEditing()) CancelSheet();
    // Narrows the list to the sheet's client, agent and kind on its single day, passed as both the
    // start and the end of the range.
    Filter().Preset(keys->client, keys->agent, keys->kind, keys->date, keys->date);
    Refresh();
    // The result says whether the sheet is in the reopened list.
    const bool found = sheets().locate("ISN", isn);
    emit stateChanged();
    return found;
}

// --- Helpers -----------------------------------------------------------------

void SheetPage::showPage() { emit pageWanted(); }

void SheetPage::loadContacts() {
    data::Dataset& s = sheets();
    // With no current row the contacts are loaded for client 0.
    const int client = s.isOpen() && s.currentRow() >= 0 ? s.value("ISKLIENT").toInt() : 0;
    // A failed load leaves empty lists instead of the previous client's.
    if (!TryDataAction(this, [&] { m_contacts = LoadClientContacts(s.database(), client); }))
        m_contacts = {};
    c.cmbIzpAdrese->setChoices(m_contacts.addresses);
    c.cmbIzpPersona->setChoices(m_contacts.persons);
}

void SheetPage::fillOrderFields() {
    data::Dataset& s = sheets();
    if (!s.isEditing()) return;
    const OrderFields now{s.value("PASUT_DAT").toDate(), s.value("PASUT_NR").toString(),
                          s.value("PASUT_PUNKTS").toString()};
    const OrderFields filled = FillOrderFields(now, s.value("DATUMS").toDate());
    // When FillOrderFields changes nothing, no field is set.
    if (filled == now) return;
    TryDataAction(this, [&] {
        // Only the fields that differ are set.
        if (filled.date != now.date) s.setValue("PASUT_DAT", filled.date);
        if (filled.number != now.number) s.setValue("PASUT_NR", filled.number);
        if (filled.item != now.item) s.setValue("PASUT_PUNKTS", filled.item);
    });
}

void SheetPage::showStatus() {
    data::Dataset& s = sheets();
    if (!s.isOpen() || s.currentRow() < 0) {
        c.lblIzpStatuss->clear();
        return;
    }
    // The status is "T" after trimming only for a rejected sheet; any other value shows as
    // current.
    const bool rejected = s.value("NOR_STATUS").toString().trimmed() == QLatin1String("T");
    c.lblIzpStatuss->setText(rejected ? "Noraidīts" : "Aktuāls");
    c.lblIzpStatuss->setStyleSheet(rejected ? "color: red" : "color: blue");
}

bool SheetPage::eventFilter(QObject* watched, QEvent* event) {
    // The events are only watched: the base filter's result is returned, so each control still
    // receives its focus event.
    if (event->type() == QEvent::FocusOut) {
        if (watched == c.dbeIzpDatums || watched == c.dbeIzpSkaititajs) fillOrderFields();
        if (watched == c.edIzpKlientaMekl) loadContacts();
    } else if (event->type() == QEvent::FocusIn && watched == c.cmbIzpAdrese) {
        loadContacts();
    }
    return QWidget::eventFilter(watched, event);
}

// --- Handlers ----------------------------------------------------------------

void SheetPage::dbgIzpLapasTitleClick(const QString& field, int) {
    // A field the list does not offer for sorting leaves the order, the title and the list
    // unchanged.
    if (!m_query.sortBy(field)) return;
    c.dbgIzpLapas->datasetModel()->setBoldTitle(field);
    // In a new order the current sheet may stand anywhere: it is kept only
    // when near the top, so a click never reads a long list to its end.
    refresh(SheetPlace::KeepIfNear);
    emit stateChanged();
}

void SheetPage::edIzpKlientaMeklChange(const QString& text) {
    // The same search as the request page's box.
    TryDataAction(this, [&] { FindClientInto(sheets(), text); });
}

void SheetPage::edIzpKlientaMeklKeyReturn() { c.dblcbIzpKlients->setFocus(); }

void SheetPage::dblcbIzpKlientsClick() { loadContacts(); }

void SheetPage::dblcbIzpVeidsCloseUp() {
    data::Dataset& s = sheets();
    // The combo's shown text must be the telephone consultation kind, and a sheet must be current.
    if (c.dblcbIzpVeids->currentText() != kTelephoneConsultation || !s.isOpen() ||
        s.currentRow() < 0)
        return;
    // A browsed sheet is put into edit only for a user with the edit right.
    if (!s.isEditing() && !kit::RequireRight(m_rights.edit, this)) return;
    TryDataAction(this, [&] {
        if (!s.isEditing()) s.edit();
        s.setValue("PIEZIMES", kTelephoneConsultation);
    });
}

void SheetPage::cmbIzpPersonaSelect(int index) {
    if (!sheets().isEditing()) return;
    // The index refers to the persons list that `loadContacts` last loaded into `m_contacts`.
    TryDataAction(this, [&] { sheets().setValue("TELEFONS", m_contacts.phoneAt(index)); });
}

void SheetPage::dbcbRekTranspClick() {
    if (!sheets().isEditing()) return;
    TryDataAction(this, [&] {
        // TRANS_PROC follows the invoice-transport box. Both check boxes run this handler.
        sheets().setValue("TRANS_PROC", TransportPercent(c.dbcbRekTransp->isChecked()));
    });
}

void SheetPage::cmbIzpTransProcChange(const QString& text) {
    if (!sheets().isEditing()) return;
    const std::optional<int> invoice = InvoiceTransportFor(text);
    // Text that gives no value, or a value REK_TRANSP already holds, is not written.
    if (!invoice || sheets().value("REK_TRANSP").toInt() == *invoice) return;
    TryDataAction(this, [&] { sheets().setValue("REK_TRANSP", *invoice); });
}

bool SheetPage::timesChanged() {
    data::Dataset& s = sheets();
    for (const char* field :
         {"TIME_START", "TIME_END", "TIME_START_CELA", "TIME_END_CELA", "TIME_START_VIRS",
          "TIME_END_VIRS", "TIME_START_CELA_VIRS", "TIME_END_CELA_VIRS", "KM", "DATUMS"})
        if (s.value(field) != s.oldValue(field)) return true;
    return false;
}

void SheetPage::showSignature() {
    data::Dataset& s = sheets();
    // Cleared first, so a failed read leaves the label as if the sheet has no signature.
    m_signature.reset();
    const int isn = s.isOpen() && s.currentRow() >= 0 ? s.value("ISN").toInt() : 0;
    if (isn > 0) {
        try {
            m_signature = ReadSignature(s.database(), isn);
        } catch (const db::DbError&) {
            // Shown as unknown; the next command that reads says why.
        }
    }
    // Three cases: a signature gives its text; a saved sheet with no signature gives "Lapa nav
    // parakstīta"; no sheet gives an empty label.
    c.lblParaksts->setText(m_signature
                               ? SignedText(*m_signature)
                               : (isn > 0 ? QStringLiteral("Lapa nav parakstīta") : QString()));
    c.lblParaksts->setStyleSheet(m_signature ? "color: darkgreen" : "");
}

bool SheetPage::TakeSignature() {
    data::Dataset& s = sheets();
    if (!s.isOpen() || s.currentRow() < 0 || s.value("ISN").toInt() <= 0) {
        Dialogs::information(this, "Izpildes lapa nav izvēlēta!");
        return false;
    }
    if (s.isEditing()) {
        Dialogs::information(this, "Vispirms saglabājiet izpildes lapu.");
        return false;
    }
    const int isn = s.value("ISN").toInt();
    std::optional<SheetSignature> current;
    if (!TryDataAction(this, [&] { current = ReadSignature(s.database(), isn); })) return false;
    // Replacing a signature needs the edit right and a yes. A first signature needs the edit or
    // the create right.
    if (current) {
        if (!kit::RequireRight(m_rights.edit, this)) return false;
        if (!Dialogs::askYesNo(this, SignedText(*current) + ". Aizstāt parakstu ar jaunu?"))
            return false;
    } else if (!kit::RequireRight(m_rights.edit || m_rights.create, this)) {
        return false;
    }
    TKlientaParaksts pad(this);
    if (Dialogs::exec(pad) != QDialog::Accepted) return false;
    const SheetSignature taken = pad.Signature(m_session.UserName);
    const bool saved = TryDataAction(this, [&] {
        // When a signature is replaced, its time is passed along; a first signature passes
        // nullopt.
        SaveSignature(s.database(), isn, taken,
                      current ? std::optional<QDateTime>(current->time) : std::nullopt);
    });
    // The label is reread whether or not the save succeeded.
    showSignature();
    return saved;
}

void SheetPage::PrintSheet() {
    data::Dataset& s = sheets();
    if (!s.isOpen() || s.currentRow() < 0 || s.value("ISN").toInt() <= 0) {
        Dialogs::information(this, "Izpildes lapa nav izvēlēta!");
        return;
    }
    SheetPrintout printout;
    if (!TryDataAction(this,
                       [&] { printout = ReadSheetPrintout(s.database(), s.value("ISN").toInt()); }))
        return;
    widgets::PreviewReport(this, printout.definition, printout.rows);
}

void SheetPage::O_SERVIS_IZPStateChange() {
    const bool editing = IsEditing();
    // The signature button is off during an edit, matching TakeSignature's refusal of an unsaved
    // sheet.
    c.btnKlientaParaksts->setEnabled(!editing);
    m_periods->SetEditable(editing);
    c.edIzpKlientaMekl->setEnabled(editing);
    c.dblcbIzpKlients->setEnabled(editing);
    showStatus();
    emit stateChanged();
}

void SheetPage::O_SERVIS_IZPRowChange() {
    // Only a move between browsed rows recomputes the times and rereads the signature; during an
    // edit both are left as they are.
    if (!IsEditing()) {
        m_periods->Recompute();
        showSignature();
    }
    showStatus();
}

}  // namespace dx::service
