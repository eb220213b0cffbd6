// The service logic's test database with the rows a sales test needs:
// requests, sheets and goods lines of the sales tables.
#pragma once

#include "service/logic/ServiceDb.h"
#include "util/Text.h"

namespace dx::sales::test {

class SalesDb : public dx::service::test::ServiceDb {
protected:
    static void addDepartment(int isn, const QString& name) {
        run("INSERT INTO N_DEPART (ISN, GNOS) VALUES (:ISN, :GNOS)", {{"ISN", isn}, {"GNOS", name}});
    }
    /// A sales request; NUMURS is padded, the keys default to usable values.
    static void addSalesRequest(QVariantMap values) {
        if (values.contains("NUMURS"))
            values["NUMURS"] = util::PadLeft15(values.value("NUMURS").toString());
        else
            values["NUMURS"] = util::PadLeft15(values.value("ISN").toString());
        for (const char* key : {"ISKLIENT", "ISPIETEICEJS", "ISIZPILDITAJS", "ISNODALA"})
            values.insert(key, values.value(key, 1));
        insert("O_REALIZ_PIET", values);
    }
    static void addSalesSheet(QVariantMap values) {
        for (const char* key : {"ISKLIENT", "ISIZPILDITAJS", "ISNODALA"})
            values.insert(key, values.value(key, 1));
        insert("O_REALIZ_IZP", values);
    }
};

}  // namespace dx::sales::test
