#include "core/Organisation.h"

#include "db/Database.h"
#include "db/Statement.h"

namespace dx::core {

Organisation ReadOrganisation(db::Database& db) {
    Organisation org;
    // Through the default transaction: a printout made in the middle of a
    // command sees the settings that command wrote.
    db::Statement st(
        db, "SELECT FIRST 1 ISIORGNOS, ISIORGADR, ISIORGTEL, ISIORGFAKSS, ISILOGO FROM N_ISI");
    st.execute();
    if (st.next()) {
        org.name = st.value(0).toString();
        org.address = st.value(1).toString();
        org.phone = st.value(2).toString();
        org.fax = st.value(3).toString();
        org.logo = QImage::fromData(st.value(4).toByteArray());
    }
    return org;
}

}  // namespace dx::core
