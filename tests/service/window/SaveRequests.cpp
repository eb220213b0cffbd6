// One workstation of the several-user number test with the service request
// window (the protocol: support/SaveWorkstation.h).
#include "service/TServisaPiet.h"
#include "service/TServisaPietDati.h"
#include "support/SaveWorkstation.h"

using namespace dx;

namespace {

// Supplies the shared save-test protocol with the service request window, the dataset of its
// requests and the values a new request needs before it can be saved.
class ServiceWorkstation : public test::Workstation {
public:
    // m_data is declared before m_window, so it is built first and already exists when the window
    // is constructed over it.
    ServiceWorkstation(db::Database& database, core::TData& app)
        : m_data(database), m_window(m_data, app, nullptr) {}
    QWidget& Window() override { return m_window; }
    data::Dataset& Requests() override { return m_data.O_SERVIS_PIET; }
    // Sets the same fields that newValidRequest in the window test sets after choosing its client:
    // client, executor, kind, department, requester and a description.
    void FillNew(data::Dataset& p) override {
        p.setValue("ISKLIENT", 10);
        p.setValue("ISIZPILDITAJS", 3);
        p.setValue("KONS_VEIDS", 3);
        p.setValue("ISNODALA", 2);
        p.setValue("ISPIETEICEJS", 2);
        p.setValue("PIEZIMES", "Nedarbojas kase");
    }

private:
    service::TServisaPietDati m_data;
    service::TServisaPiet m_window;
};

}  // namespace

int main(int argc, char** argv) {
    // The lambda builds one workstation on the database and application data that
    // RunSaveWorkstation hands it, and main returns whatever RunSaveWorkstation returns.
    return test::RunSaveWorkstation(argc, argv, [](db::Database& database, core::TData& app) {
        return std::make_unique<ServiceWorkstation>(database, app);
    });
}
