#pragma once

#include "kit/RegisterPage.h"
#include "service/logic/ClientMails.h"

class QWidget;

namespace dx::service {

class TServisaPietDati;

/// "e-pasts apkalpes klientam" / "e-pasts uzturēšanas klientam" on the
/// current request: the prepared message opened in the workstation's mail
/// program, then the offer to mark the request as sent to the client.
class ClientMailCommand {
public:
    ClientMailCommand(TServisaPietDati& data, const kit::CommandRights& rights, QWidget* window);
    void Run(ClientMail mail);

private:
    /// APST 1, the sending date and person when empty, the status "Gaida
    /// apmaksu vai apstiprinājumu."; a browsed request is written at once.
    void markSentToClient();

    TServisaPietDati& m_data;
    kit::CommandRights m_rights;
    QWidget* m_window;
};

}  // namespace dx::service
