#pragma once

#include <functional>

#include "service/logic/Printouts.h"

class QWidget;

namespace dx::service {

class TServisaPietDati;

/// "Dr&ukāt" on the request page: the printout of the current request in
/// the organisation's layout, previewed, and then the offer to mark the
/// request as being executed.
class RequestPrint {
public:
    /// `editRequest` puts the current request into edit the way the window's
    /// "&Labot" does (rights checked, the row read again); false when it
    /// could not; `mayEdit` says whether the user may change requests.
    RequestPrint(TServisaPietDati& data, std::function<bool()> editRequest,
                 std::function<bool()> mayEdit, QWidget* window);

    /// Previews the printout (the preview is modal); afterwards asks about
    /// the status as the status rules say. False when nothing was shown.
    bool Print();

    /// The status question after the preview, on its own: asks when the
    /// status is neither "Izpildes procesā..." nor "Ir izpildīts."; "Jā" sets
    /// APST 4 and that status, and saves it when the request was browsed
    /// (a request in editing keeps the values for the user's save). A user
    /// who may not change a browsed request is not asked.
    void OfferStatusChange();

private:
    TServisaPietDati& m_data;
    std::function<bool()> m_editRequest;
    std::function<bool()> m_mayEdit;
    QWidget* m_window;
};

}  // namespace dx::service
