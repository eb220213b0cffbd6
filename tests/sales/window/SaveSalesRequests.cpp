// One workstation of the several-user number test with the sales window (the
// protocol: support/SaveWorkstation.h).
#include "sales/TRealizPiet.h"
#include "sales/TRealizPietData.h"
#include "support/SaveWorkstation.h"

using namespace dx;

namespace {

// Gives test::Workstation the sales window, the O_REALIZ_PIET dataset new requests go into, and
// the fields each new request is filled with.
class SalesWorkstation : public test::Workstation {
public:
    // m_data is declared before m_window, so it is built first and is ready when the window is
    // constructed with it; swapping the declarations would hand the window an unbuilt object.
    SalesWorkstation(db::Database& database, core::TData& app)
        : m_data(database), m_window(m_data, app, nullptr) {}
    QWidget& Window() override { return m_window; }
    data::Dataset& Requests() override { return m_data.O_REALIZ_PIET; }
    // Keys 10, 2 and 3 match the client, department and agent rows the two-workstation fixture
    // inserts.
    void FillNew(data::Dataset& p) override {
        p.setValue("ISKLIENT", 10);
        p.setValue("TELEFONS", "67000000");
        p.setValue("ISNODALA", 2);
        p.setValue("ISPIETEICEJS", 3);
        p.setValue("ISIZPILDITAJS", 3);
    }

private:
    sales::TRealizPietData m_data;
    sales::TRealizPiet m_window;
};

}  // namespace

int main(int argc, char** argv) {
    return test::RunSaveWorkstation(argc, argv, [](db::Database& database, core::TData& app) {
        return std::make_unique<SalesWorkstation>(database, app);
    });
}
