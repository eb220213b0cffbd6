#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

#include "kit/Navigation.h"
#include "kit/RegisterPage.h"
#include "kit/RejectMark.h"
#include "service/logic/ClientContacts.h"
#include "service/logic/Notices.h"
#include "service/logic/RequestEditing.h"
#include "service/logic/SqlFragment.h"

class QWidget;

namespace dx::data {
class Dataset;
class ListQuery;
}  // namespace dx::data
namespace dx::db {
class Database;
}

namespace dx::service {

class RequestPage;
class TServisaPietDati;
class TServisaPietFiltrs;

/// The commands of the service window on the request list: refreshing it,
/// new, edit, save, cancel, reject and undo rejection (for both lists),
/// copying, the client choice with its contacts and contract, and the
/// notices a save sends. Messages and questions go through
/// widgets::Dialogs with the window as parent; a failing check moves the
/// focus to the window's control of the check's name.
///
/// Every command that writes commits its own work (commit retaining) and
/// rolls back retaining when it fails; notices go out after the commit.
class RequestCommands {
public:
    /// Every command that creates, changes or rejects checks its right in
    /// `rights` itself, whichever path reached it.
    RequestCommands(TServisaPietDati& data, RequestPage& page, TServisaPietFiltrs& filter,
                    ServiceDefaults& defaults, const kit::CommandRights& rights, QWidget* window);

    /// What the window shows and asks for the commands.
    std::function<void(const ContractPanels&)> showPanels;
    std::function<QList<int>()> chooseClients;  ///< the multi-client dialog
    std::function<bool()> morvelaOrg;           ///< no contract-date question

    /// Replaces the request list's text by the base text, the filter and the
    /// order, and opens it; the devices follow only when it has rows. An
    /// edit in progress is dropped. Throws db::DbError and data::DataError
    /// (the list is then closed).
    void RefreshRequests(const data::ListQuery& query);

    bool NewRequest();
    /// "&Jauns" with the values of `draft` in place of the defaults (the
    /// client's contacts and contract panels as after a client choice); the
    /// draft's device is added once the request is saved.
    bool NewRequestFrom(const kit::RequestDraft& draft);
    bool EditRequest();
    /// Whether the user may change requests ("Labot").
    bool MayEdit() const { return m_rights.edit; }
    /// Every check in order, the post, the commit, then the notices. True
    /// when the request was written.
    bool SaveRequest();
    void CancelRequest();

    /// "Noraidīt" (after asking) and "Noraidījuma atcelšana" of a request
    /// (its sheets rejected and taken back with it) and of a sheet.
    kit::RejectMark& RequestRejection() { return m_requestMark; }
    kit::RejectMark& SheetRejection() { return m_sheetMark; }

    /// "&Kopēt": a saved copy of the current request for each chosen client.
    void CopyToClients();
    /// "Ātri kopēt ": an unsaved copy for the user to change and save.
    bool QuickCopy();

    /// Fills the address and person lists (while editing) and the contract
    /// panels from the current request's client.
    void ClientChoice();
    /// The client's agent becomes the executor when the client changed.
    void DefaultExecutor();
    void RequesterChosen(const QVariant& agent);
    void PersonChosen(int index);

    /// NUMURS and DATUMS of a request, for opening the window on it; false
    /// when there is none.
    bool ReadRequest(int isn, QString& number, QDate& date);

private:
    db::Database& database();
    /// Posts and commits the request; a new one whose number another user
    /// stored meanwhile takes the next number and is posted again.
    bool writeRequest(bool inserting);
    void sendNotices(bool inserting, const RequestSnapshot& now);
    void showNoticeResult(const NoticeOutcome& result);
    RequestSnapshot snapshotOfCurrent();
    QVariantMap copyOfCurrent();

    TServisaPietDati& m_data;
    RequestPage& m_page;
    TServisaPietFiltrs& m_filter;
    ServiceDefaults& m_defaults;
    kit::CommandRights m_rights;
    QWidget* m_window;
    ClientContacts m_contacts;
    RequestSnapshot m_snapshot;
    int m_executorClient = -1;  // the client whose agent was last made executor
    kit::RequestDraft m_draftDevice;  // the device a drafted new request gets once saved
    kit::RejectMark m_requestMark;
    kit::RejectMark m_sheetMark;
};

}  // namespace dx::service
